// Reference-counted holders, spin-locked containers, a blocking queue,
// thread-local slots and named call arguments.
#pragma once

#include <list>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "qlink_base/nub_thread.h"

namespace nub {

// Base of objects held by RcVar; the count lives in the object.
class LockedRefCount {
 public:
  LockedRefCount() = default;
  virtual ~LockedRefCount() = default;
  LockedRefCount(const LockedRefCount&) = delete;
  LockedRefCount& operator=(const LockedRefCount&) = delete;

  long incRef() { return Atomic::increment32(&ref_); }
  long decRef() { return Atomic::decrement32(&ref_); }
  long refCount() const { return ref_; }

 private:
  volatile long ref_ = 0;
};

// Intrusive holder: destroys the object when the count drops to 0 or below.
template <typename T>
class RcVar {
 public:
  RcVar(T* p = nullptr) : p_(p) { acquire(); }
  RcVar(const RcVar& other) : p_(other.p_) { acquire(); }
  template <typename U>
  RcVar(const RcVar<U>& other) : p_(other.get()) {
    acquire();
  }
  virtual ~RcVar() { drop(); }
  RcVar& operator=(const RcVar& other) {
    T* p = other.p_;
    if (p) p->incRef();
    drop();
    p_ = p;
    return *this;
  }
  T* get() const { return p_; }
  T* operator->() const {
    if (!p_) throw std::runtime_error("access through NULL pointer");
    return p_;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  void acquire() {
    if (p_) p_->incRef();
  }
  void drop() {
    if (p_ && p_->decRef() <= 0) delete p_;
    p_ = nullptr;
  }
  T* p_;
};

// Shared holder with a separate count block; every holder owns a block.
template <typename T>
class SmartPtr {
 public:
  SmartPtr() : p_(nullptr), count_(new long(1)) {}
  explicit SmartPtr(T* p) : p_(p), count_(new long(1)) {}
  SmartPtr(const SmartPtr& other) : p_(other.p_), count_(other.count_) { Atomic::increment32(count_); }
  virtual ~SmartPtr() { clear(); }
  SmartPtr& operator=(const SmartPtr& other) {
    Atomic::increment32(other.count_);
    T* p = other.p_;
    volatile long* count = other.count_;
    clear();
    p_ = p;
    count_ = count;
    return *this;
  }

  // Drops this holder's reference; the last one destroys the object.
  void clear() {
    if (!count_) return;
    if (Atomic::decrement32(count_) == 0) {
      delete p_;
      delete count_;
    }
    p_ = nullptr;
    count_ = nullptr;
  }

  T* get() const { return p_; }
  T* operator->() const {
    if (!p_) throw std::runtime_error("access through NULL pointer");
    return p_;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_;
  volatile long* count_;
};

// Ordered map; every operation holds the spin lock and copies values.
template <typename K, typename V>
class Map {
 public:
  virtual ~Map() = default;

  bool insert(const K& key, const V& value) {
    ScopLock<SpinLock> guard(lock_);
    return map_.emplace(key, value).second;
  }
  // current receives the value stored under key after the call.
  bool insert(const K& key, const V& value, V& current) {
    ScopLock<SpinLock> guard(lock_);
    auto res = map_.emplace(key, value);
    current = res.first->second;
    return res.second;
  }
  bool erase_by_key(const K& key) {
    ScopLock<SpinLock> guard(lock_);
    return map_.erase(key) > 0;
  }
  bool erase_by_key(const K& key, V& out) {
    ScopLock<SpinLock> guard(lock_);
    auto it = map_.find(key);
    if (it == map_.end()) return false;
    out = it->second;
    map_.erase(it);
    return true;
  }
  bool find_by_key(const K& key, V& out) {
    ScopLock<SpinLock> guard(lock_);
    auto it = map_.find(key);
    if (it == map_.end()) return false;
    out = it->second;
    return true;
  }
  // Pairs whose key the caller's map already holds keep the caller's value.
  int get_all_values(std::map<K, V>& out) {
    ScopLock<SpinLock> guard(lock_);
    out.insert(map_.begin(), map_.end());
    return static_cast<int>(out.size());
  }
  int get_all_keys(std::vector<K>& out) {
    ScopLock<SpinLock> guard(lock_);
    for (const auto& kv : map_) out.push_back(kv.first);
    return static_cast<int>(out.size());
  }

 private:
  SpinLock lock_;
  std::map<K, V> map_;
};

// List with a capacity; push_back refuses when full.
template <typename T>
class List {
 public:
  explicit List(unsigned int capacity = 4294967295u) : capacity_(capacity) {}
  virtual ~List() = default;

  bool push_back(const T& value) {
    ScopLock<SpinLock> guard(lock_);
    if (list_.size() >= capacity_) return false;
    list_.push_back(value);
    return true;
  }
  bool pop_front(T& out) {
    ScopLock<SpinLock> guard(lock_);
    if (list_.empty()) return false;
    out = list_.front();
    list_.pop_front();
    return true;
  }

 private:
  SpinLock lock_;
  std::list<T> list_;
  unsigned int capacity_;
};

// Blocking queue of pointers; never deletes what they point to. A consumer
// is stopped with its own flag and a pushed null.
template <typename T>
class Queue {
 public:
  virtual ~Queue() = default;

  void push(T* value) {
    cond_.lock();
    list_.push_back(value);
    cond_.signal();
    cond_.unlock();
  }
  bool pop(T*& out) {
    cond_.lock();
    while (list_.empty()) cond_.wait(-1);
    out = list_.front();
    list_.pop_front();
    cond_.unlock();
    return true;
  }
  size_t size() {
    cond_.lock();
    size_t n = list_.size();
    cond_.unlock();
    return n;
  }

 private:
  Condition cond_;
  std::list<T*> list_;
};

// One pointer per thread; the slot does not own the values.
template <typename T>
class ThreadLocal {
 public:
  ThreadLocal() : key_(createThreadKey()) {}
  virtual ~ThreadLocal() { destoryThreadKey(key_); }
  ThreadLocal(const ThreadLocal&) = delete;
  ThreadLocal& operator=(const ThreadLocal&) = delete;

  T* get() const { return static_cast<T*>(getTreadKeyValue(key_)); }
  void set(T* value) { setThreadKeyValue(key_, value); }

 private:
  unsigned long key_;
};

// One value of T per thread, owned: a thread's value is deleted when the
// thread ends (atThreadEnd at the given stage), and the thread reads null
// from then on. One slot per type, never destroyed.
template <typename T, int Stage>
class OwnedThreadLocal {
 public:
  static T* get() { return static_cast<T*>(pthread_getspecific(Key())); }
  // Takes the value; the calling thread has none yet.
  static void set(T* value) {
    pthread_setspecific(Key(), value);
    if (value) atThreadEnd(Stage, &End, nullptr);
  }

 private:
  // The system clears an ending thread's keys one by one, in no order we
  // choose; this one is put back until its end has run.
  static pthread_key_t Key() {
    static const pthread_key_t key = [] {
      pthread_key_t k = 0;
      pthread_key_create(&k, &Keep);
      return k;
    }();
    return key;
  }
  static void Keep(void* value) { pthread_setspecific(Key(), value); }
  static void End(void*) {
    T* value = get();
    pthread_setspecific(Key(), nullptr);
    delete value;
  }
};

template <typename T>
class SingletonThreadLocal {
 public:
  // Never destroyed: objects torn down at exit (a handler held by another
  // static) may still ask for their thread's value.
  static ThreadLocal<T>& Instance() {
    static ThreadLocal<T>* slot = new ThreadLocal<T>();
    return *slot;
  }
  static T* get() { return Instance().get(); }
  static void set(T* value) { Instance().set(value); }
};

// Named values of any type, handed whole from one thread to another.
class Args {
 public:
  class Val {
   public:
    virtual ~Val() = default;
    virtual void* getValue() = 0;
  };

  template <typename T>
  class Arg : public Val {
   public:
    explicit Arg(const T& value) : value_(new T(value)) {}
    ~Arg() override { delete value_; }
    Arg(const Arg&) = delete;
    Arg& operator=(const Arg&) = delete;
    void* getValue() override { return value_; }

   private:
    T* value_;
  };

  template <typename T>
  void setArg(const std::string& name, const T& value) {
    args_[name] = SmartPtr<Val>(new Arg<T>(value));
  }

  // The type asked for must be the one stored.
  template <typename T>
  const T& getArg(const std::string& name) const {
    auto it = args_.find(name);
    if (it == args_.end()) throw "not found arg";
    return *static_cast<const T*>(it->second->getValue());
  }

 private:
  std::map<std::string, SmartPtr<Val>> args_;
};

}  // namespace nub
