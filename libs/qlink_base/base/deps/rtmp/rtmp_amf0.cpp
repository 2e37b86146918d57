#include "base/deps/rtmp/rtmp_amf0.h"

#include <cmath>
#include <cstring>
#include <iomanip>
#include <sstream>

#include "base/deps/log/nub_log.h"
#include "qlink_base/nub_thread.h"

namespace rtmp {

namespace {

[[noreturn]] void invalid() { throw RtmpException(kInvalidAmfData, kInvalidAmfDataText); }

const int kMaxUtf8 = 0xFFFF;

// Containers being read on this thread; a hostile peer must not be able to
// nest them until the stack runs out. A thread key rather than thread_local
// keeps the library's needed entries to the system libraries it names.
unsigned long depthKey() {
  static const unsigned long key = nub::createThreadKey();  // kept for the process
  return key;
}

class DepthGuard {
 public:
  DepthGuard() : depth_(reinterpret_cast<intptr_t>(nub::getTreadKeyValue(depthKey())) + 1) { store(depth_); }
  ~DepthGuard() { store(depth_ - 1); }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
  bool tooDeep() const { return depth_ > kAmf0MaxDepth; }

 private:
  static void store(intptr_t depth) { nub::setThreadKeyValue(depthKey(), reinterpret_cast<void*>(depth)); }
  intptr_t depth_;
};

// The marker of a kind: 2003 when missing or different (it is consumed).
int readMarker(Buffer* buffer, char marker) {
  if (!buffer->require(1)) return kAmf0Invalid;
  if (buffer->read1Bytes() != marker) return kAmf0Invalid;
  return kAmf0Success;
}

int writeMarker(Buffer* buffer, char marker) {
  if (!buffer->require(1)) return kAmf0NoRoom;
  buffer->write1Bytes(marker);
  return kAmf0Success;
}

int readObjectEof(Buffer* buffer) {
  if (!buffer->require(2) || buffer->read2Bytes() != 0) return kAmf0Invalid;
  if (!buffer->require(1) || buffer->read1Bytes() != kAmf0ObjectEnd) return kAmf0Invalid;
  return kAmf0Success;
}

int writeObjectEof(Buffer* buffer) {
  if (!buffer->require(2)) return kAmf0NoRoom;
  buffer->write2Bytes(0);
  if (!buffer->require(1)) return kAmf0NoRoom;
  buffer->write1Bytes(kAmf0ObjectEnd);
  return kAmf0Success;
}

// Name/value pairs up to the object end or the end of the data.
int readProperties(Buffer* buffer, UnSortedHashtable* properties, Amf0ObjectEOF* eof) {
  while (!buffer->empty()) {
    if (Amf0IsObjectEof(buffer)) return eof->read(buffer);
    std::string name;
    int ret = Amf0ReadUTF8(buffer, name);
    if (ret != kAmf0Success) return ret;
    Amf0Any* value = nullptr;
    ret = Amf0ReadAny(buffer, &value);
    if (ret != kAmf0Success) return ret;
    properties->set(name, value);
  }
  return kAmf0Success;
}

int writeProperties(Buffer* buffer, UnSortedHashtable* properties, Amf0ObjectEOF* eof) {
  for (int i = 0; i < properties->count(); ++i) {
    int ret = Amf0WriteUTF8(buffer, properties->keyAt(i));
    if (ret != kAmf0Success) return ret;
    ret = Amf0WriteAny(buffer, properties->valueAt(i));
    if (ret != kAmf0Success) return ret;
  }
  return eof->write(buffer);
}

int propertiesToJson(UnSortedHashtable* properties, nub::Json::Value& target) {
  try {
    for (int i = 0; i < properties->count(); ++i)
      properties->valueAt(i)->toJson(target[properties->keyAt(i)]);
  } catch (const std::exception& e) {
    NUB_LOG_ERROR << "toJson:" << e.what();
    return -1;
  }
  return 0;
}

void printIndent(std::ostream& out, int level) {
  for (int i = 0; i < level + 1; ++i) out << "    ";
}

void print(std::ostream& out, Amf0Any* value, int level);

void printNested(std::ostream& out, Amf0Any* value, int level) {
  print(out, value, value->isComplexObject() ? level + 1 : 0);
}

void print(std::ostream& out, Amf0Any* value, int level) {
  if (value->isBoolean()) {
    out << "Boolean " << (value->toBoolean() ? "true" : "false") << '\n';
  } else if (value->isNumber()) {
    const std::ios_base::fmtflags flags = out.flags();
    const std::streamsize precision = out.precision();
    out << "Number " << std::fixed << std::setprecision(6) << value->toNumber() << '\n';
    out.flags(flags);
    out.precision(precision);
  } else if (value->isString()) {
    out << "String " << value->toString() << '\n';
  } else if (value->isDate()) {
    const std::ios_base::fmtflags flags = out.flags();
    out << "Date " << std::hex << value->toDate() << "/" << value->toDateTimeZone() << '\n';
    out.flags(flags);
  } else if (value->isNull()) {
    out << "Null\n";
  } else if (value->isUndefined()) {
    out << "Undefined\n";
  } else if (value->isEcmaArray()) {
    Amf0EcmaArray* a = value->toEcmaArray();
    out << "EcmaArray (" << a->count() << " items)\n";
    for (int i = 0; i < a->count(); ++i) {
      printIndent(out, level);
      out << "Elem '" << a->keyAt(i) << "' ";
      printNested(out, a->valueAt(i), level);
    }
  } else if (value->isStrictArray()) {
    Amf0StrictArray* a = value->toStringictArray();
    out << "StrictArray (" << a->count() << " items)\n";
    for (int i = 0; i < a->count(); ++i) {
      printIndent(out, level);
      out << "Elem ";
      printNested(out, a->at(i), level);
    }
  } else if (value->isObject()) {
    Amf0Object* o = value->toObject();
    out << "Object (" << o->count() << " items)\n";
    for (int i = 0; i < o->count(); ++i) {
      printIndent(out, level);
      out << "Property '" << o->keyAt(i) << "' ";
      printNested(out, o->valueAt(i), level);
    }
  } else {
    out << "Unknown\n";
  }
}

}  // namespace

// ---- Amf0Any

Amf0Any::~Amf0Any() = default;

bool Amf0Any::isString() const { return marker == kAmf0String; }
bool Amf0Any::isBoolean() const { return marker == kAmf0Boolean; }
bool Amf0Any::isNumber() const { return marker == kAmf0Number; }
bool Amf0Any::isNull() const { return marker == kAmf0Null; }
bool Amf0Any::isUndefined() const { return marker == kAmf0Undefined; }
bool Amf0Any::isObject() const { return marker == kAmf0Object; }
bool Amf0Any::isObjectEof() const { return marker == kAmf0ObjectEnd; }
bool Amf0Any::isEcmaArray() const { return marker == kAmf0EcmaArray; }
bool Amf0Any::isStrictArray() const { return marker == kAmf0StrictArray; }
bool Amf0Any::isDate() const { return marker == kAmf0Date; }
bool Amf0Any::isComplexObject() const { return isObject() || isObjectEof() || isEcmaArray() || isStrictArray(); }

template <typename T>
static T* as(Amf0Any* value) {
  T* p = dynamic_cast<T*>(value);
  if (!p) invalid();
  return p;
}

std::string Amf0Any::toString() { return as<Amf0String>(this)->value; }
const char* Amf0Any::toStringRaw() { return as<Amf0String>(this)->value.c_str(); }
bool Amf0Any::toBoolean() { return as<Amf0Boolean>(this)->value; }
double Amf0Any::toNumber() { return as<Amf0Number>(this)->value; }
int64_t Amf0Any::toDate() { return as<Amf0Date>(this)->date(); }
int16_t Amf0Any::toDateTimeZone() { return as<Amf0Date>(this)->timeZone(); }
Amf0Object* Amf0Any::toObject() { return as<Amf0Object>(this); }
Amf0EcmaArray* Amf0Any::toEcmaArray() { return as<Amf0EcmaArray>(this); }
Amf0StrictArray* Amf0Any::toStringictArray() { return as<Amf0StrictArray>(this); }
void Amf0Any::setNumber(double value) { as<Amf0Number>(this)->value = value; }

char* Amf0Any::humanPrint(char** text, int* length) {
  std::ostringstream out;
  print(out, this, 0);
  const std::string s = out.str();
  char* copy = new char[s.size() + 1];
  std::memcpy(copy, s.data(), s.size());
  copy[s.size()] = '\0';
  if (text) *text = copy;
  if (length) *length = static_cast<int>(s.size());
  return copy;
}

int Amf0Any::toJson(nub::Json::Value& target) {
  try {
    if (isNumber()) {
      const double v = toNumber();
      // The range test keeps the cast defined for huge values and NaN.
      if (v >= -9223372036854775808.0 && v < 9223372036854775808.0 &&
          static_cast<double>(static_cast<int64_t>(v)) == v) {
        target = nub::Json::Value(static_cast<nub::Json::Int64>(static_cast<int64_t>(v)));
      } else {
        target = nub::Json::Value(v);
      }
      return 0;
    }
    if (isBoolean()) {
      target = nub::Json::Value(toBoolean());
      return 0;
    }
    if (isString()) {
      target = nub::Json::Value(toString());
      return 0;
    }
    if (isNull() || isUndefined()) {
      target = nub::Json::Value();
      return 0;
    }
  } catch (const std::exception& e) {
    NUB_LOG_ERROR << "toJson:" << e.what();
  }
  return -1;
}

Amf0Any* Amf0Any::str(const char* value) { return new Amf0String(value); }
Amf0Any* Amf0Any::boolean(bool value) { return new Amf0Boolean(value); }
Amf0Any* Amf0Any::number(double value) { return new Amf0Number(value); }
Amf0Any* Amf0Any::null() { return new Amf0Null(); }
Amf0Any* Amf0Any::undefined() { return new Amf0Undefined(); }
Amf0Object* Amf0Any::object() { return new Amf0Object(); }
Amf0ObjectEOF* Amf0Any::objectEof() { return new Amf0ObjectEOF(); }
Amf0EcmaArray* Amf0Any::ecmaArray() { return new Amf0EcmaArray(); }
Amf0StrictArray* Amf0Any::strictArray() { return new Amf0StrictArray(); }
Amf0Any* Amf0Any::date(long long value) { return new Amf0Date(value); }

int Amf0Any::discovery(Buffer* buffer, Amf0Any** out) {
  // The object end comes first, whatever its first byte says.
  if (Amf0IsObjectEof(buffer)) {
    *out = new Amf0ObjectEOF();
    return kAmf0Success;
  }
  if (buffer->empty()) return kAmf0Invalid;
  const char marker = *buffer->head();
  switch (marker) {
    case kAmf0Number:
      *out = new Amf0Number();
      return kAmf0Success;
    case kAmf0Boolean:
      *out = new Amf0Boolean();
      return kAmf0Success;
    case kAmf0String:
      *out = new Amf0String();
      return kAmf0Success;
    case kAmf0Object:
      *out = new Amf0Object();
      return kAmf0Success;
    case kAmf0Null:
      *out = new Amf0Null();
      return kAmf0Success;
    case kAmf0Undefined:
      *out = new Amf0Undefined();
      return kAmf0Success;
    case kAmf0EcmaArray:
      *out = new Amf0EcmaArray();
      return kAmf0Success;
    case kAmf0StrictArray:
      *out = new Amf0StrictArray();
      return kAmf0Success;
    case kAmf0Date:
      *out = new Amf0Date();
      return kAmf0Success;
    default:
      return kAmf0UnknownMarker;
  }
}

// ---- String

Amf0String::Amf0String(const char* v) : Amf0Any(kAmf0String), value(v ? v : "") {}
Amf0String::~Amf0String() = default;
int Amf0String::totalSize() { return Amf0Size::str(value); }
int Amf0String::read(Buffer* buffer) {
  const int ret = readMarker(buffer, kAmf0String);
  if (ret != kAmf0Success) return ret;
  return Amf0ReadUTF8(buffer, value);
}
int Amf0String::write(Buffer* buffer) {
  // Checked before the marker so that an over-long string writes nothing.
  if (value.size() > static_cast<size_t>(kMaxUtf8)) return kAmf0NoRoom;
  const int ret = writeMarker(buffer, kAmf0String);
  if (ret != kAmf0Success) return ret;
  return Amf0WriteUTF8(buffer, value);
}
Amf0Any* Amf0String::copy() {
  Amf0String* c = new Amf0String();
  c->value = value;
  return c;
}

// ---- Boolean

Amf0Boolean::Amf0Boolean(bool v) : Amf0Any(kAmf0Boolean), value(v) {}
Amf0Boolean::~Amf0Boolean() = default;
int Amf0Boolean::totalSize() { return Amf0Size::boolean(); }
int Amf0Boolean::read(Buffer* buffer) {
  const int ret = readMarker(buffer, kAmf0Boolean);
  if (ret != kAmf0Success) return ret;
  if (!buffer->require(1)) return kAmf0Invalid;
  value = buffer->read1Bytes() != 0;
  return kAmf0Success;
}
int Amf0Boolean::write(Buffer* buffer) {
  const int ret = writeMarker(buffer, kAmf0Boolean);
  if (ret != kAmf0Success) return ret;
  if (!buffer->require(1)) return kAmf0NoRoom;
  buffer->write1Bytes(value ? 1 : 0);
  return kAmf0Success;
}
Amf0Any* Amf0Boolean::copy() { return new Amf0Boolean(value); }

// ---- Number

Amf0Number::Amf0Number(double v) : Amf0Any(kAmf0Number), value(v) {}
Amf0Number::~Amf0Number() = default;
int Amf0Number::totalSize() { return Amf0Size::number(); }
int Amf0Number::read(Buffer* buffer) {
  const int ret = readMarker(buffer, kAmf0Number);
  if (ret != kAmf0Success) return ret;
  if (!buffer->require(8)) return kAmf0Invalid;
  const int64_t bits = buffer->read8Bytes();
  std::memcpy(&value, &bits, sizeof value);
  return kAmf0Success;
}
int Amf0Number::write(Buffer* buffer) {
  const int ret = writeMarker(buffer, kAmf0Number);
  if (ret != kAmf0Success) return ret;
  if (!buffer->require(8)) return kAmf0NoRoom;
  int64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  buffer->write8Bytes(bits);
  return kAmf0Success;
}
Amf0Any* Amf0Number::copy() { return new Amf0Number(value); }

// ---- Date

Amf0Date::Amf0Date(int64_t v) : Amf0Any(kAmf0Date), dateValue(v), timeZoneValue(0) {}
Amf0Date::~Amf0Date() = default;
int Amf0Date::totalSize() { return Amf0Size::date(); }
int Amf0Date::read(Buffer* buffer) {
  const int ret = readMarker(buffer, kAmf0Date);
  if (ret != kAmf0Success) return ret;
  if (!buffer->require(8)) return kAmf0Invalid;
  dateValue = buffer->read8Bytes();
  if (!buffer->require(2)) return kAmf0Invalid;
  timeZoneValue = buffer->read2Bytes();
  return kAmf0Success;
}
int Amf0Date::write(Buffer* buffer) {
  const int ret = writeMarker(buffer, kAmf0Date);
  if (ret != kAmf0Success) return ret;
  if (!buffer->require(8)) return kAmf0NoRoom;
  buffer->write8Bytes(dateValue);
  if (!buffer->require(2)) return kAmf0NoRoom;
  buffer->write2Bytes(timeZoneValue);
  return kAmf0Success;
}
Amf0Any* Amf0Date::copy() {
  Amf0Date* c = new Amf0Date(dateValue);
  c->timeZoneValue = timeZoneValue;
  return c;
}
int64_t Amf0Date::date() { return dateValue; }
int16_t Amf0Date::timeZone() { return timeZoneValue; }

// ---- Null, Undefined, object end

Amf0Null::Amf0Null() : Amf0Any(kAmf0Null) {}
Amf0Null::~Amf0Null() = default;
int Amf0Null::totalSize() { return Amf0Size::null(); }
int Amf0Null::read(Buffer* buffer) { return readMarker(buffer, kAmf0Null); }
int Amf0Null::write(Buffer* buffer) { return writeMarker(buffer, kAmf0Null); }
Amf0Any* Amf0Null::copy() { return new Amf0Null(); }

Amf0Undefined::Amf0Undefined() : Amf0Any(kAmf0Undefined) {}
Amf0Undefined::~Amf0Undefined() = default;
int Amf0Undefined::totalSize() { return Amf0Size::undefined(); }
int Amf0Undefined::read(Buffer* buffer) { return readMarker(buffer, kAmf0Undefined); }
int Amf0Undefined::write(Buffer* buffer) { return writeMarker(buffer, kAmf0Undefined); }
Amf0Any* Amf0Undefined::copy() { return new Amf0Undefined(); }

Amf0ObjectEOF::Amf0ObjectEOF() : Amf0Any(kAmf0ObjectEnd) {}
Amf0ObjectEOF::~Amf0ObjectEOF() = default;
int Amf0ObjectEOF::totalSize() { return Amf0Size::objectEof(); }
int Amf0ObjectEOF::read(Buffer* buffer) { return readObjectEof(buffer); }
int Amf0ObjectEOF::write(Buffer* buffer) { return writeObjectEof(buffer); }
Amf0Any* Amf0ObjectEOF::copy() { return new Amf0ObjectEOF(); }

// ---- Property table

UnSortedHashtable::UnSortedHashtable() = default;
UnSortedHashtable::~UnSortedHashtable() { clear(); }

int UnSortedHashtable::count() { return static_cast<int>(properties_.size()); }

void UnSortedHashtable::clear() {
  for (auto& p : properties_) delete p.second;
  properties_.clear();
}

std::string UnSortedHashtable::keyAt(int index) {
  if (index < 0 || index >= count()) invalid();
  return properties_[index].first;
}

const char* UnSortedHashtable::keyRawAt(int index) {
  if (index < 0 || index >= count()) invalid();
  return properties_[index].first.c_str();
}

Amf0Any* UnSortedHashtable::valueAt(int index) {
  if (index < 0 || index >= count()) invalid();
  return properties_[index].second;
}

void UnSortedHashtable::set(const std::string& key, Amf0Any* value) {
  for (auto it = properties_.begin(); it != properties_.end(); ++it) {
    if (it->first == key) {
      delete it->second;
      properties_.erase(it);
      break;
    }
  }
  if (value) properties_.emplace_back(key, value);
}

Amf0Any* UnSortedHashtable::getProperty(const std::string& name) {
  for (auto& p : properties_)
    if (p.first == name) return p.second;
  return nullptr;
}

Amf0Any* UnSortedHashtable::ensurePropertyString(const std::string& name) {
  Amf0Any* v = getProperty(name);
  return v && v->isString() ? v : nullptr;
}

Amf0Any* UnSortedHashtable::ensurePropertyNumber(const std::string& name) {
  Amf0Any* v = getProperty(name);
  return v && v->isNumber() ? v : nullptr;
}

void UnSortedHashtable::remove(const std::string& name) {
  for (auto it = properties_.begin(); it != properties_.end();) {
    if (it->first == name) {
      delete it->second;
      it = properties_.erase(it);
    } else {
      ++it;
    }
  }
}

void UnSortedHashtable::copy(UnSortedHashtable* source) {
  for (auto& p : source->properties_) set(p.first, p.second->copy());
}

int UnSortedHashtable::propertiesSize() {
  int size = 0;
  for (auto& p : properties_) size += Amf0Size::utf8(p.first) + Amf0Size::any(p.second);
  return size;
}

// ---- Object

Amf0Object::Amf0Object() : Amf0Any(kAmf0Object), properties_(new UnSortedHashtable), eof_(new Amf0ObjectEOF) {}
Amf0Object::~Amf0Object() {
  delete properties_;
  delete eof_;
}
int Amf0Object::totalSize() { return 1 + properties_->propertiesSize() + Amf0Size::objectEof(); }
int Amf0Object::read(Buffer* buffer) {
  DepthGuard depth;
  if (depth.tooDeep()) return kAmf0Invalid;
  const int ret = readMarker(buffer, kAmf0Object);
  if (ret != kAmf0Success) return ret;
  return readProperties(buffer, properties_, eof_);
}
int Amf0Object::write(Buffer* buffer) {
  const int ret = writeMarker(buffer, kAmf0Object);
  if (ret != kAmf0Success) return ret;
  return writeProperties(buffer, properties_, eof_);
}
Amf0Any* Amf0Object::copy() {
  Amf0Object* c = new Amf0Object();
  c->properties_->copy(properties_);
  return c;
}
int Amf0Object::toJson(nub::Json::Value& target) { return propertiesToJson(properties_, target); }
void Amf0Object::clear() { properties_->clear(); }
int Amf0Object::count() { return properties_->count(); }
std::string Amf0Object::keyAt(int index) { return properties_->keyAt(index); }
const char* Amf0Object::keyRawAt(int index) { return properties_->keyRawAt(index); }
Amf0Any* Amf0Object::valueAt(int index) { return properties_->valueAt(index); }
void Amf0Object::set(const std::string& key, Amf0Any* value) { properties_->set(key, value); }
Amf0Any* Amf0Object::getProperty(const std::string& name) { return properties_->getProperty(name); }
Amf0Any* Amf0Object::ensurePropertyString(const std::string& name) { return properties_->ensurePropertyString(name); }
Amf0Any* Amf0Object::ensurePropertyNumber(const std::string& name) { return properties_->ensurePropertyNumber(name); }
void Amf0Object::remove(const std::string& name) { properties_->remove(name); }

// ---- ECMA array

Amf0EcmaArray::Amf0EcmaArray()
    : Amf0Any(kAmf0EcmaArray), properties_(new UnSortedHashtable), eof_(new Amf0ObjectEOF), count_(0) {}
Amf0EcmaArray::~Amf0EcmaArray() {
  delete properties_;
  delete eof_;
}
int Amf0EcmaArray::totalSize() { return 5 + properties_->propertiesSize() + Amf0Size::objectEof(); }
int Amf0EcmaArray::read(Buffer* buffer) {
  DepthGuard depth;
  if (depth.tooDeep()) return kAmf0Invalid;
  const int ret = readMarker(buffer, kAmf0EcmaArray);
  if (ret != kAmf0Success) return ret;
  if (!buffer->require(4)) return kAmf0Invalid;
  count_ = buffer->read4Bytes();
  return readProperties(buffer, properties_, eof_);
}
int Amf0EcmaArray::write(Buffer* buffer) {
  const int ret = writeMarker(buffer, kAmf0EcmaArray);
  if (ret != kAmf0Success) return ret;
  if (!buffer->require(4)) return kAmf0NoRoom;
  buffer->write4Bytes(count_);
  return writeProperties(buffer, properties_, eof_);
}
Amf0Any* Amf0EcmaArray::copy() {
  Amf0EcmaArray* c = new Amf0EcmaArray();
  c->properties_->copy(properties_);
  c->count_ = count_;
  return c;
}
int Amf0EcmaArray::toJson(nub::Json::Value& target) { return propertiesToJson(properties_, target); }
void Amf0EcmaArray::clear() { properties_->clear(); }
int Amf0EcmaArray::count() { return properties_->count(); }
std::string Amf0EcmaArray::keyAt(int index) { return properties_->keyAt(index); }
const char* Amf0EcmaArray::keyRawAt(int index) { return properties_->keyRawAt(index); }
Amf0Any* Amf0EcmaArray::valueAt(int index) { return properties_->valueAt(index); }
void Amf0EcmaArray::set(const std::string& key, Amf0Any* value) { properties_->set(key, value); }
Amf0Any* Amf0EcmaArray::getProperty(const std::string& name) { return properties_->getProperty(name); }
Amf0Any* Amf0EcmaArray::ensurePropertyString(const std::string& name) {
  return properties_->ensurePropertyString(name);
}
Amf0Any* Amf0EcmaArray::ensurePropertyNumber(const std::string& name) {
  return properties_->ensurePropertyNumber(name);
}

// ---- Strict array

Amf0StrictArray::Amf0StrictArray() : Amf0Any(kAmf0StrictArray), count_(0) {}
Amf0StrictArray::~Amf0StrictArray() { clear(); }
int Amf0StrictArray::totalSize() {
  int size = 5;
  for (Amf0Any* e : elements_) size += Amf0Size::any(e);
  return size;
}
int Amf0StrictArray::read(Buffer* buffer) {
  DepthGuard depth;
  if (depth.tooDeep()) return kAmf0Invalid;
  int ret = readMarker(buffer, kAmf0StrictArray);
  if (ret != kAmf0Success) return ret;
  if (!buffer->require(4)) return kAmf0Invalid;
  count_ = buffer->read4Bytes();
  for (int32_t i = 0; i < count_ && !buffer->empty(); ++i) {
    Amf0Any* element = nullptr;
    ret = Amf0ReadAny(buffer, &element);
    if (ret != kAmf0Success) return ret;
    elements_.push_back(element);
  }
  return kAmf0Success;
}
int Amf0StrictArray::write(Buffer* buffer) {
  int ret = writeMarker(buffer, kAmf0StrictArray);
  if (ret != kAmf0Success) return ret;
  if (!buffer->require(4)) return kAmf0NoRoom;
  buffer->write4Bytes(count_);
  for (Amf0Any* e : elements_) {
    ret = Amf0WriteAny(buffer, e);
    if (ret != kAmf0Success) return ret;
  }
  return kAmf0Success;
}
Amf0Any* Amf0StrictArray::copy() {
  Amf0StrictArray* c = new Amf0StrictArray();
  for (Amf0Any* e : elements_) c->append(e->copy());
  c->count_ = count_;
  return c;
}
int Amf0StrictArray::toJson(nub::Json::Value& target) {
  try {
    for (Amf0Any* e : elements_) {
      nub::Json::Value element;
      if (e->toJson(element) == 0) target.append(element);
    }
  } catch (const std::exception& e) {
    NUB_LOG_ERROR << "toJson:" << e.what();
    return -1;
  }
  return 0;
}
void Amf0StrictArray::clear() {
  for (Amf0Any* e : elements_) delete e;
  elements_.clear();
}
int Amf0StrictArray::count() { return static_cast<int>(elements_.size()); }
Amf0Any* Amf0StrictArray::at(int index) {
  if (index < 0 || index >= count()) invalid();
  return elements_[index];
}
void Amf0StrictArray::append(Amf0Any* value) {
  elements_.push_back(value);
  count_ = static_cast<int32_t>(elements_.size());
}

// ---- Sizes

int Amf0Size::utf8(const std::string& value) { return static_cast<int>(value.size()) + 2; }
int Amf0Size::str(const std::string& value) { return static_cast<int>(value.size()) + 3; }
int Amf0Size::number() { return 9; }
int Amf0Size::date() { return 11; }
int Amf0Size::null() { return 1; }
int Amf0Size::undefined() { return 1; }
int Amf0Size::boolean() { return 2; }
int Amf0Size::objectEof() { return 3; }
int Amf0Size::object(Amf0Object* value) { return value ? value->totalSize() : 0; }
int Amf0Size::ecmaArray(Amf0EcmaArray* value) { return value ? value->totalSize() : 0; }
int Amf0Size::strictArray(Amf0StrictArray* value) { return value ? value->totalSize() : 0; }
int Amf0Size::any(Amf0Any* value) { return value ? value->totalSize() : 0; }

// ---- Free functions

int Amf0ReadAny(Buffer* buffer, Amf0Any** out) {
  *out = nullptr;
  Amf0Any* value = nullptr;
  int ret = Amf0Any::discovery(buffer, &value);
  if (ret != kAmf0Success) return ret;
  ret = value->read(buffer);
  if (ret != kAmf0Success) {
    delete value;
    return ret;
  }
  *out = value;
  return kAmf0Success;
}

int Amf0WriteAny(Buffer* buffer, Amf0Any* value) {
  if (!value) invalid();
  return value->write(buffer);
}

int Amf0ReadUTF8(Buffer* buffer, std::string& value) {
  if (!buffer->require(2)) return kAmf0Invalid;
  const int length = static_cast<uint16_t>(buffer->read2Bytes());
  if (length == 0) return kAmf0Success;
  if (!buffer->require(length)) return kAmf0Invalid;
  value = buffer->readString(length);
  return kAmf0Success;
}

int Amf0WriteUTF8(Buffer* buffer, std::string value) {
  if (value.size() > static_cast<size_t>(kMaxUtf8)) return kAmf0NoRoom;
  if (!buffer->require(2)) return kAmf0NoRoom;
  buffer->write2Bytes(static_cast<short>(static_cast<uint16_t>(value.size())));
  if (value.empty()) return kAmf0Success;
  if (!buffer->require(static_cast<int>(value.size()))) return kAmf0NoRoom;
  buffer->writeString(value);
  return kAmf0Success;
}

int Amf0ReadString(Buffer* buffer, std::string& value) {
  const int ret = readMarker(buffer, kAmf0String);
  if (ret != kAmf0Success) return ret;
  return Amf0ReadUTF8(buffer, value);
}

int Amf0WriteString(Buffer* buffer, std::string value) {
  Amf0String s;
  s.value = std::move(value);
  return s.write(buffer);
}

int Amf0ReadBoolean(Buffer* buffer, bool& value) {
  Amf0Boolean b;
  const int ret = b.read(buffer);
  if (ret == kAmf0Success) value = b.value;
  return ret;
}

int Amf0WriteBoolean(Buffer* buffer, bool value) { return Amf0Boolean(value).write(buffer); }

int Amf0ReadNumber(Buffer* buffer, double& value) {
  Amf0Number n;
  const int ret = n.read(buffer);
  if (ret == kAmf0Success) value = n.value;
  return ret;
}

int Amf0WriteNumber(Buffer* buffer, double value) { return Amf0Number(value).write(buffer); }

int Amf0ReadNull(Buffer* buffer) { return readMarker(buffer, kAmf0Null); }
int Amf0WriteNull(Buffer* buffer) { return writeMarker(buffer, kAmf0Null); }
int Amf0ReadUndefined(Buffer* buffer) { return readMarker(buffer, kAmf0Undefined); }
int Amf0WriteUndefined(Buffer* buffer) { return writeMarker(buffer, kAmf0Undefined); }

bool Amf0IsObjectEof(Buffer* buffer) {
  if (!buffer->require(3)) return false;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(buffer->head());
  return p[0] == 0 && p[1] == 0 && p[2] == kAmf0ObjectEnd;
}

int Amf0WriteObjectEof(Buffer* buffer, Amf0ObjectEOF* value) {
  if (!value) invalid();
  return value->write(buffer);
}

}  // namespace rtmp
