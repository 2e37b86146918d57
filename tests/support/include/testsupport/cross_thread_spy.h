// A signal spy for signals emitted on another thread. QSignalSpy records on
// the emitting thread (a direct connection) into a list the test reads on its
// own; here every record and every read holds one lock and reads hand out
// copies, so a test may poll while the other thread emits.
#pragma once

#include <QList>
#include <QMetaMethod>
#include <QMetaObject>
#include <QObject>
#include <QVariant>
#include <QVector>
#include <mutex>

namespace testsupport {

class CrossThreadSpy : public QObject {
 public:
  template <typename Func>
  CrossThreadSpy(const typename QtPrivate::FunctionPointer<Func>::Object* sender, Func signal) {
    const QMetaMethod method = QMetaMethod::fromSignal(signal);
    for (int i = 0; i < method.parameterCount(); ++i) {
      int type = method.parameterType(i);
      if (type == QMetaType::UnknownType) {
        // What Q_DECLARE_METATYPE'd types moc can register on demand.
        void* argv[] = {&type, &i};
        QMetaObject::metacall(const_cast<QObject*>(static_cast<const QObject*>(sender)),
                              QMetaObject::RegisterMethodArgumentMetaType, method.methodIndex(), argv);
        if (type == -1) type = QMetaType::UnknownType;
      }
      types_ << type;
    }
    // Connected once the object is whole: calls may come at once from the
    // emitting thread.
    connection_ = QMetaObject::connect(sender, method.methodIndex(), this, QObject::staticMetaObject.methodCount(),
                                       Qt::DirectConnection, nullptr);
  }
  ~CrossThreadSpy() override {
    QObject::disconnect(connection_);
    // A record under way on the other thread ends before the list goes.
    std::lock_guard<std::mutex> guard(lock_);
  }
  CrossThreadSpy(const CrossThreadSpy&) = delete;
  CrossThreadSpy& operator=(const CrossThreadSpy&) = delete;

  bool isValid() const { return static_cast<bool>(connection_); }
  int count() const {
    std::lock_guard<std::mutex> guard(lock_);
    return records_.count();
  }
  bool isEmpty() const { return count() == 0; }
  // One emission's arguments.
  QList<QVariant> at(int i) const {
    std::lock_guard<std::mutex> guard(lock_);
    return records_.at(i);
  }
  QList<QVariant> takeFirst() {
    std::lock_guard<std::mutex> guard(lock_);
    return records_.takeFirst();
  }
  // Every emission so far, oldest first.
  QList<QList<QVariant>> Records() const {
    std::lock_guard<std::mutex> guard(lock_);
    return records_;
  }

  // The connection's slot, called on the emitting thread.
  int qt_metacall(QMetaObject::Call call, int id, void** args) override {
    id = QObject::qt_metacall(call, id, args);
    if (id < 0) return id;
    if (call == QMetaObject::InvokeMetaMethod) {
      if (id == 0) Append(args);
      --id;
    }
    return id;
  }

 private:
  void Append(void** args) {
    QList<QVariant> record;
    for (int i = 0; i < types_.count(); ++i) {
      const int type = types_.at(i);
      record << (type == QMetaType::QVariant ? *static_cast<QVariant*>(args[i + 1]) : QVariant(type, args[i + 1]));
    }
    std::lock_guard<std::mutex> guard(lock_);
    records_ << record;
  }

  QVector<int> types_;
  QMetaObject::Connection connection_;
  mutable std::mutex lock_;
  QList<QList<QVariant>> records_;
};

}  // namespace testsupport
