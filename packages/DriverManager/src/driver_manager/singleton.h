// Base of the process-wide implementation objects: one T per process, built
// by the first get_instance() (thread-safe) and destroyed at exit.
#pragma once

namespace driver_manager {

template <typename T>
class Singleton {
 public:
  virtual ~Singleton() = default;

  static T& get_instance() {
    static T instance;
    return instance;
  }

 protected:
  Singleton() = default;
};

}  // namespace driver_manager
