// AMF0 values, their wire codec over rtmp::Buffer, JSON conversion and a
// readable dump. Readers and writers return 0, or 2003 (bytes not what the
// kind expects, too short, or nested too deep), 2004 (unknown marker) or
// 2009 (no room to write).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/deps/rtmp/rtmp_buffer.h"
#include "qlink_base/nub_json.h"

namespace rtmp {

const int kAmf0Success = 0;
const int kAmf0Invalid = 2003;
const int kAmf0UnknownMarker = 2004;
const int kAmf0NoRoom = 2009;

// Containers deeper than this fail to read with 2003.
const int kAmf0MaxDepth = 64;

const char kAmf0Number = 0x00;
const char kAmf0Boolean = 0x01;
const char kAmf0String = 0x02;
const char kAmf0Object = 0x03;
const char kAmf0Null = 0x05;
const char kAmf0Undefined = 0x06;
const char kAmf0EcmaArray = 0x08;
const char kAmf0ObjectEnd = 0x09;
const char kAmf0StrictArray = 0x0A;
const char kAmf0Date = 0x0B;

class Amf0Object;
class Amf0EcmaArray;
class Amf0StrictArray;
class Amf0ObjectEOF;

class Amf0Any {
 public:
  explicit Amf0Any(char marker) : marker(marker) {}
  virtual ~Amf0Any();
  Amf0Any(const Amf0Any&) = delete;
  Amf0Any& operator=(const Amf0Any&) = delete;

  virtual bool isString() const;
  virtual bool isBoolean() const;
  virtual bool isNumber() const;
  virtual bool isNull() const;
  virtual bool isUndefined() const;
  virtual bool isObject() const;
  virtual bool isObjectEof() const;
  virtual bool isEcmaArray() const;
  virtual bool isStrictArray() const;
  virtual bool isDate() const;
  virtual bool isComplexObject() const;

  // Wrong-kind accessors throw RtmpException(-2028).
  virtual std::string toString();
  virtual const char* toStringRaw();
  virtual bool toBoolean();
  virtual double toNumber();
  virtual int64_t toDate();
  virtual int16_t toDateTimeZone();
  virtual Amf0Object* toObject();
  virtual Amf0EcmaArray* toEcmaArray();
  virtual Amf0StrictArray* toStringictArray();
  virtual void setNumber(double value);

  virtual int totalSize() = 0;
  virtual int read(Buffer* buffer) = 0;
  virtual int write(Buffer* buffer) = 0;
  virtual Amf0Any* copy() = 0;

  // A new[]-allocated, zero-terminated dump; *text and *length are set when
  // not null. The caller frees it with delete[].
  virtual char* humanPrint(char** text, int* length);
  // 0, or -1 when the kind has no JSON form or a conversion failed.
  virtual int toJson(nub::Json::Value& target);

  static Amf0Any* str(const char* value = nullptr);
  static Amf0Any* boolean(bool value = false);
  static Amf0Any* number(double value = 0.0);
  static Amf0Any* null();
  static Amf0Any* undefined();
  static Amf0Object* object();
  static Amf0ObjectEOF* objectEof();
  static Amf0EcmaArray* ecmaArray();
  static Amf0StrictArray* strictArray();
  static Amf0Any* date(long long value = 0);

  // Creates an empty value of the kind the next bytes hold, consuming nothing.
  static int discovery(Buffer* buffer, Amf0Any** out);

  char marker;
};

class Amf0String : public Amf0Any {
 public:
  explicit Amf0String(const char* value = nullptr);
  ~Amf0String() override;
  int totalSize() override;
  int read(Buffer* buffer) override;
  int write(Buffer* buffer) override;
  Amf0Any* copy() override;

  std::string value;
};

class Amf0Boolean : public Amf0Any {
 public:
  explicit Amf0Boolean(bool value = false);
  ~Amf0Boolean() override;
  int totalSize() override;
  int read(Buffer* buffer) override;
  int write(Buffer* buffer) override;
  Amf0Any* copy() override;

  bool value;
};

class Amf0Number : public Amf0Any {
 public:
  explicit Amf0Number(double value = 0.0);
  ~Amf0Number() override;
  int totalSize() override;
  int read(Buffer* buffer) override;
  int write(Buffer* buffer) override;
  Amf0Any* copy() override;

  double value;
};

class Amf0Date : public Amf0Any {
 public:
  explicit Amf0Date(int64_t value = 0);
  ~Amf0Date() override;
  int totalSize() override;
  int read(Buffer* buffer) override;
  int write(Buffer* buffer) override;
  Amf0Any* copy() override;
  virtual int64_t date();
  virtual int16_t timeZone();

  int64_t dateValue;
  int16_t timeZoneValue;
};

class Amf0Null : public Amf0Any {
 public:
  Amf0Null();
  ~Amf0Null() override;
  int totalSize() override;
  int read(Buffer* buffer) override;
  int write(Buffer* buffer) override;
  Amf0Any* copy() override;
};

class Amf0Undefined : public Amf0Any {
 public:
  Amf0Undefined();
  ~Amf0Undefined() override;
  int totalSize() override;
  int read(Buffer* buffer) override;
  int write(Buffer* buffer) override;
  Amf0Any* copy() override;
};

class Amf0ObjectEOF : public Amf0Any {
 public:
  Amf0ObjectEOF();
  ~Amf0ObjectEOF() override;
  int totalSize() override;
  int read(Buffer* buffer) override;
  int write(Buffer* buffer) override;
  Amf0Any* copy() override;
};

// Properties in insertion order; owns its values.
class UnSortedHashtable {
 public:
  UnSortedHashtable();
  virtual ~UnSortedHashtable();
  UnSortedHashtable(const UnSortedHashtable&) = delete;
  UnSortedHashtable& operator=(const UnSortedHashtable&) = delete;

  virtual int count();
  virtual void clear();
  virtual std::string keyAt(int index);
  virtual const char* keyRawAt(int index);
  virtual Amf0Any* valueAt(int index);
  // Replaces (and moves to the end) a property of that name; null removes it.
  virtual void set(const std::string& key, Amf0Any* value);
  virtual Amf0Any* getProperty(const std::string& name);
  virtual Amf0Any* ensurePropertyString(const std::string& name);
  virtual Amf0Any* ensurePropertyNumber(const std::string& name);
  virtual void remove(const std::string& name);
  virtual void copy(UnSortedHashtable* source);

  // Bytes of the name/value pairs on the wire.
  int propertiesSize();

 private:
  std::vector<std::pair<std::string, Amf0Any*>> properties_;
};

class Amf0Object : public Amf0Any {
 public:
  Amf0Object();
  ~Amf0Object() override;
  int totalSize() override;
  int read(Buffer* buffer) override;
  int write(Buffer* buffer) override;
  Amf0Any* copy() override;
  int toJson(nub::Json::Value& target) override;

  virtual void clear();
  virtual int count();
  virtual std::string keyAt(int index);
  virtual const char* keyRawAt(int index);
  virtual Amf0Any* valueAt(int index);
  virtual void set(const std::string& key, Amf0Any* value);
  virtual Amf0Any* getProperty(const std::string& name);
  virtual Amf0Any* ensurePropertyString(const std::string& name);
  virtual Amf0Any* ensurePropertyNumber(const std::string& name);
  virtual void remove(const std::string& name);

 private:
  UnSortedHashtable* properties_;
  Amf0ObjectEOF* eof_;
};

class Amf0EcmaArray : public Amf0Any {
 public:
  Amf0EcmaArray();
  ~Amf0EcmaArray() override;
  int totalSize() override;
  int read(Buffer* buffer) override;
  int write(Buffer* buffer) override;
  Amf0Any* copy() override;
  int toJson(nub::Json::Value& target) override;

  virtual void clear();
  virtual int count();
  virtual std::string keyAt(int index);
  virtual const char* keyRawAt(int index);
  virtual Amf0Any* valueAt(int index);
  virtual void set(const std::string& key, Amf0Any* value);
  virtual Amf0Any* getProperty(const std::string& name);
  virtual Amf0Any* ensurePropertyString(const std::string& name);
  virtual Amf0Any* ensurePropertyNumber(const std::string& name);

  // The count on the wire: read, copied, or 0 for a built array.
  int32_t storedCount() const { return count_; }

 private:
  UnSortedHashtable* properties_;
  Amf0ObjectEOF* eof_;
  int32_t count_;
};

class Amf0StrictArray : public Amf0Any {
 public:
  Amf0StrictArray();
  ~Amf0StrictArray() override;
  int totalSize() override;
  int read(Buffer* buffer) override;
  int write(Buffer* buffer) override;
  Amf0Any* copy() override;
  int toJson(nub::Json::Value& target) override;

  virtual void clear();
  virtual int count();
  virtual Amf0Any* at(int index);
  // Takes ownership; the stored count follows the elements.
  virtual void append(Amf0Any* value);

  // The count on the wire: read, copied, or the number appended.
  int32_t storedCount() const { return count_; }

 private:
  std::vector<Amf0Any*> elements_;
  int32_t count_;
};

// Wire sizes, marker included.
struct Amf0Size {
  static int utf8(const std::string& value);
  static int str(const std::string& value);
  static int number();
  static int date();
  static int null();
  static int undefined();
  static int boolean();
  static int objectEof();
  static int object(Amf0Object* value);
  static int ecmaArray(Amf0EcmaArray* value);
  static int strictArray(Amf0StrictArray* value);
  static int any(Amf0Any* value);
};

// On failure *out is null and the partly read value is gone.
int Amf0ReadAny(Buffer* buffer, Amf0Any** out);
// A null value throws RtmpException(-2028).
int Amf0WriteAny(Buffer* buffer, Amf0Any* value);
int Amf0ReadUTF8(Buffer* buffer, std::string& value);
// Over 65535 bytes gives 2009 and writes nothing.
int Amf0WriteUTF8(Buffer* buffer, std::string value);
int Amf0ReadString(Buffer* buffer, std::string& value);
int Amf0WriteString(Buffer* buffer, std::string value);
int Amf0ReadBoolean(Buffer* buffer, bool& value);
int Amf0WriteBoolean(Buffer* buffer, bool value);
int Amf0ReadNumber(Buffer* buffer, double& value);
int Amf0WriteNumber(Buffer* buffer, double value);
int Amf0ReadNull(Buffer* buffer);
int Amf0WriteNull(Buffer* buffer);
int Amf0ReadUndefined(Buffer* buffer);
int Amf0WriteUndefined(Buffer* buffer);
bool Amf0IsObjectEof(Buffer* buffer);
int Amf0WriteObjectEof(Buffer* buffer, Amf0ObjectEOF* value);

}  // namespace rtmp
