// The connected receiver's name as the feature pages show it: the name the
// receiver sent, else the name of the row the user connected to (its hotspot
// when it has no name), else "Unknown device". Plain text: callers that show
// it in rich text escape it.
#pragma once

#include <QSharedPointer>
#include <QString>

class Controller;

QString ReceiverName(const QSharedPointer<Controller>& controller);
