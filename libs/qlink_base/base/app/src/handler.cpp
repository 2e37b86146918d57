#include "qlink_base/handler.h"

#include "base/deps/utils/nub_thread_array.h"

namespace ms {

namespace {

class DataTask : public nub::ThreadArray::Task {
 public:
  DataTask(DataCallback callback, const std::string& data, const Context& context)
      : callback_(callback), data_(data), context_(context) {}
  void run() override { callback_(data_, context_); }
  const std::string& name() override { return name_; }

 private:
  DataCallback callback_;
  std::string data_;
  Context context_;
  std::string name_ = "dataTask";
};

class StatusTask : public nub::ThreadArray::Task {
 public:
  StatusTask(StatusCallback callback, const AppException& exception, const Context& context)
      : callback_(callback), exception_(exception.code, exception.message), context_(context) {}
  void run() override { callback_(exception_, context_); }
  const std::string& name() override { return name_; }

 private:
  StatusCallback callback_;
  AppException exception_;
  Context context_;
  std::string name_ = "statusTask";
};

}  // namespace

bool DataHandler::execute(const std::string& data, const Context& context) const {
  if (!callback) return false;
  if (key == 0) {
    callback(data, context);
    return true;
  }
  return nub::ThreadArray::instance().addTask(static_cast<unsigned long>(key), new DataTask(callback, data, context));
}

bool StatusHandler::execute(const AppException& exception, const Context& context) const {
  if (!callback) return false;
  if (key == 0) {
    callback(exception, context);
    return true;
  }
  return nub::ThreadArray::instance().addTask(static_cast<unsigned long>(key),
                                              new StatusTask(callback, exception, context));
}

}  // namespace ms
