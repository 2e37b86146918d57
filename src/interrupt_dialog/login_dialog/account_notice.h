// The account notices' common look: the application's icon, a title, a centred
// description and one button; it and close hide the notice.
#pragma once

#include <QString>

class InterruptWidgetDialog;

void FillAccountNotice(InterruptWidgetDialog& dialog, const QString& title, const QString& description,
                       const QString& button);
