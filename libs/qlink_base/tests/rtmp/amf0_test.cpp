#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/deps/log/nub_log.h"
#include "base/deps/rtmp/rtmp_amf0.h"
#include "rtmp_test_util.h"
#include "../utils/log_capture.h"

namespace {

using rtmptest::Hex;
using rtmptest::ToHex;

std::string Dump(rtmp::Amf0Any* v) {
  int length = -1;
  char* text = nullptr;
  char* r = v->humanPrint(&text, &length);
  EXPECT_EQ(r, text);
  std::string s(r);
  EXPECT_EQ(static_cast<size_t>(length), s.size());
  delete[] r;
  return s;
}

// Reads one value; returns the result, the dump and the bytes consumed.
struct ReadResult {
  int ret;
  std::string dump;
  int consumed;
  std::unique_ptr<rtmp::Amf0Any> value;
};

ReadResult ReadOne(const std::string& bytes) {
  rtmp::Buffer b(bytes);
  rtmp::Amf0Any* v = reinterpret_cast<rtmp::Amf0Any*>(1);
  ReadResult r;
  r.ret = rtmp::Amf0ReadAny(&b, &v);
  r.consumed = b.pos();
  r.value.reset(v);
  if (v) r.dump = Dump(v);
  return r;
}

std::string Compact(const nub::Json::Value& v) {
  nub::Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  return nub::Json::writeString(builder, v);
}

std::string WriteAll(rtmp::Amf0Any* v) {
  std::string out(v->totalSize(), '\0');
  rtmp::Buffer b(&out[0], static_cast<int>(out.size()));
  EXPECT_EQ(rtmp::Amf0WriteAny(&b, v), 0);
  EXPECT_EQ(b.left(), 0);
  return out;
}

TEST(QlinkAmf0, ReadsTheWireForms) {
  struct Case {
    const char* bytes;
    int ret;
    const char* dump;  // of the value read; empty on failure
    int consumed;
  } const cases[] = {
      {"02 00 05 68 65 6C 6C 6F", 0, "String hello\n", 8},
      {"02 00 00", 0, "String \n", 3},
      {"00 3F F0 00 00 00 00 00 00", 0, "Number 1.000000\n", 9},
      {"00 C0 08 00 00 00 00 00 00", 0, "Number -3.000000\n", 9},
      {"03 00 01 61 00 40 00 00 00 00 00 00 00 00 00 09", 0, "Object (1 items)\n    Property 'a' Number 2.000000\n", 16},
      {"03 00 01 61 00 40 00 00 00 00 00 00 00", 0, "Object (1 items)\n    Property 'a' Number 2.000000\n", 13},
      {"03", 0, "Object (0 items)\n", 1},
      {"01 07", 0, "Boolean true\n", 2},
      {"01 00", 0, "Boolean false\n", 2},
      {"05", 0, "Null\n", 1},
      {"06", 0, "Undefined\n", 1},
      {"0B 00 00 01 00 00 00 00 FF 00 02", 0, "Date 100000000ff/2\n", 11},
      {"0B 00 00 00 00 00 00 00 01 FF FF", 0, "Date 1/ffff\n", 11},
      {"08 00 00 00 07 00 01 6B 05 00 00 09", 0, "EcmaArray (1 items)\n    Elem 'k' Null\n", 12},
      {"0A 00 00 00 03 05 01 01", 0, "StrictArray (2 items)\n    Elem Null\n    Elem Boolean true\n", 8},
      {"0A FF FF FF FF 05", 0, "StrictArray (0 items)\n", 5},
      // The object end is looked for before the marker.
      {"00 00 09 00 00 00 00 00 00", 0, "Unknown\n", 3},
      {"04", 2004, "", 0},
      {"07 00 01", 2004, "", 0},
      {"0C 00 00 00 01 61", 2004, "", 0},
      {"11 00", 2004, "", 0},
      {"09", 2004, "", 0},
      {"09 00 00", 2004, "", 0},
      {"", 2003, "", 0},
      {"00 3F F0 00 00 00 00 00", 2003, "", 1},
      {"01", 2003, "", 1},
      {"02 00", 2003, "", 1},
      {"02 00 05 68 65 6C 6C", 2003, "", 3},
      {"0B 00 00 00 00 00 00 00 01 00", 2003, "", 9},
      {"08 00 00 00", 2003, "", 1},
      {"0A 00 00 00", 2003, "", 1},
      {"03 00 01 61 04", 2004, "", 4},
      {"03 00 01", 2003, "", 3},
      {"0A 00 00 00 02 05 0C", 2004, "", 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    ReadResult r = ReadOne(Hex(c.bytes));
    EXPECT_EQ(r.ret, c.ret);
    EXPECT_EQ(r.dump, c.dump);
    EXPECT_EQ(r.value == nullptr, c.ret != 0);
    EXPECT_EQ(r.consumed, c.consumed);
  }
}

TEST(QlinkAmf0, LongestStringReadsWhole) {
  std::string bytes = Hex("02 FF FF") + std::string(65535, 'z');
  ReadResult r = ReadOne(bytes);
  ASSERT_EQ(r.ret, 0);
  EXPECT_EQ(r.value->toString(), std::string(65535, 'z'));
  EXPECT_EQ(r.consumed, 65538);
  EXPECT_EQ(WriteAll(r.value.get()), bytes);

  r = ReadOne(bytes.substr(0, bytes.size() - 1));
  EXPECT_EQ(r.ret, 2003);
}

TEST(QlinkAmf0, WritesBackWhatItRead) {
  struct Case {
    const char* in;
    const char* out;
  } const cases[] = {
      {"00 3F F0 00 00 00 00 00 00", "00 3F F0 00 00 00 00 00 00"},
      {"01 07", "01 01"},
      {"02 00 05 68 65 6C 6C 6F", "02 00 05 68 65 6C 6C 6F"},
      {"03 00 01 61 00 40 00 00 00 00 00 00 00 00 00 09", "03 00 01 61 00 40 00 00 00 00 00 00 00 00 00 09"},
      // The missing object end is written.
      {"03 00 01 61 05", "03 00 01 61 05 00 00 09"},
      // The stored counts go back as they came.
      {"08 00 00 00 07 00 01 6B 05 00 00 09", "08 00 00 00 07 00 01 6B 05 00 00 09"},
      {"0A 00 00 00 03 05 06", "0A 00 00 00 03 05 06"},
      {"0B 00 00 01 00 00 00 00 FF 00 02", "0B 00 00 01 00 00 00 00 FF 00 02"},
      {"03 00 01 61 03 00 01 62 0A 00 00 00 01 02 00 00 00 00 09 00 00 09",
       "03 00 01 61 03 00 01 62 0A 00 00 00 01 02 00 00 00 00 09 00 00 09"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    ReadResult r = ReadOne(Hex(c.in));
    ASSERT_EQ(r.ret, 0);
    EXPECT_EQ(ToHex(WriteAll(r.value.get())), c.out);
  }
}

TEST(QlinkAmf0, RepeatedNameReplacesAndMovesToTheEnd) {
  // x = 1, y = 2, x = 3
  ReadResult r = ReadOne(Hex("03 00 01 78 00 3F F0 00 00 00 00 00 00"
                             "   00 01 79 00 40 00 00 00 00 00 00 00"
                             "   00 01 78 00 40 08 00 00 00 00 00 00 00 00 09"));
  ASSERT_EQ(r.ret, 0);
  rtmp::Amf0Object* o = r.value->toObject();
  ASSERT_EQ(o->count(), 2);
  EXPECT_EQ(o->keyAt(0), "y");
  EXPECT_EQ(o->keyAt(1), "x");
  EXPECT_EQ(o->valueAt(1)->toNumber(), 3.0);
  EXPECT_EQ(o->getProperty("x")->toNumber(), 3.0);
}

TEST(QlinkAmf0, ContainersKeepTheirStoredCounts) {
  ReadResult e = ReadOne(Hex("08 00 00 00 07 00 01 6B 00 3F F0 00 00 00 00 00 00 00 00 09"));
  ASSERT_EQ(e.ret, 0);
  EXPECT_EQ(e.value->toEcmaArray()->count(), 1);
  EXPECT_EQ(e.value->toEcmaArray()->storedCount(), 7);
  std::unique_ptr<rtmp::Amf0Any> ecopy(e.value->copy());
  EXPECT_EQ(ecopy->toEcmaArray()->storedCount(), 7);
  EXPECT_EQ(ToHex(WriteAll(ecopy.get())).substr(0, 14), "08 00 00 00 07");

  ReadResult s = ReadOne(Hex("0A 00 00 00 03 05 00 40 00 00 00 00 00 00 00"));
  ASSERT_EQ(s.ret, 0);
  rtmp::Amf0StrictArray* a = s.value->toStringictArray();
  EXPECT_EQ(a->count(), 2);
  EXPECT_EQ(a->storedCount(), 3);
  EXPECT_EQ(a->at(1)->toNumber(), 2.0);
  std::unique_ptr<rtmp::Amf0Any> scopy(a->copy());
  EXPECT_EQ(scopy->toStringictArray()->storedCount(), 3);
  EXPECT_EQ(ToHex(WriteAll(scopy.get())).substr(0, 14), "0A 00 00 00 03");

  // Built containers: the ECMA array says 0, the strict array its elements.
  std::unique_ptr<rtmp::Amf0EcmaArray> built(rtmp::Amf0Any::ecmaArray());
  built->set("a", rtmp::Amf0Any::null());
  built->set("b", rtmp::Amf0Any::null());
  EXPECT_EQ(ToHex(WriteAll(built.get())), "08 00 00 00 00 00 01 61 05 00 01 62 05 00 00 09");
  std::unique_ptr<rtmp::Amf0StrictArray> list(rtmp::Amf0Any::strictArray());
  list->append(rtmp::Amf0Any::undefined());
  list->append(rtmp::Amf0Any::str("hi"));
  EXPECT_EQ(ToHex(WriteAll(list.get())), "0A 00 00 00 02 06 02 00 02 68 69");
}

TEST(QlinkAmf0, PropertyTableOperations) {
  std::unique_ptr<rtmp::Amf0Object> o(rtmp::Amf0Any::object());
  o->set("s", rtmp::Amf0Any::str("v"));
  o->set("n", rtmp::Amf0Any::number(4));
  o->set("d", rtmp::Amf0Any::date(9));
  o->set(std::string("z\0z", 3), rtmp::Amf0Any::boolean(true));
  EXPECT_EQ(o->count(), 4);
  EXPECT_EQ(o->getProperty("z"), nullptr);
  ASSERT_NE(o->getProperty(std::string("z\0z", 3)), nullptr);
  EXPECT_STREQ(o->keyRawAt(0), "s");
  EXPECT_STREQ(o->getProperty("s")->toStringRaw(), "v");
  EXPECT_NE(o->ensurePropertyString("s"), nullptr);
  EXPECT_EQ(o->ensurePropertyString("n"), nullptr);
  EXPECT_NE(o->ensurePropertyNumber("n"), nullptr);
  EXPECT_EQ(o->ensurePropertyNumber("s"), nullptr);
  EXPECT_EQ(o->ensurePropertyNumber("missing"), nullptr);
  EXPECT_EQ(o->getProperty("d")->toDate(), 9);
  EXPECT_EQ(o->getProperty("d")->toDateTimeZone(), 0);
  o->getProperty("n")->setNumber(5);
  EXPECT_EQ(o->getProperty("n")->toNumber(), 5.0);

  // A deep copy: changing it leaves the source alone.
  std::unique_ptr<rtmp::Amf0Any> c(o->copy());
  c->toObject()->getProperty("n")->setNumber(6);
  EXPECT_EQ(o->getProperty("n")->toNumber(), 5.0);
  EXPECT_EQ(c->totalSize(), o->totalSize());
  EXPECT_EQ(WriteAll(c.get()).size(), WriteAll(o.get()).size());

  o->set("s", nullptr);  // null removes
  EXPECT_EQ(o->getProperty("s"), nullptr);
  EXPECT_EQ(o->count(), 3);
  o->remove("n");
  EXPECT_EQ(o->count(), 2);
  EXPECT_EQ(o->keyAt(0), "d");
  o->clear();
  EXPECT_EQ(o->count(), 0);
  EXPECT_EQ(o->totalSize(), 4);
}

TEST(QlinkAmf0, WrongKindAndBadIndexThrow) {
  std::unique_ptr<rtmp::Amf0Any> n(rtmp::Amf0Any::number(1));
  std::unique_ptr<rtmp::Amf0Object> o(rtmp::Amf0Any::object());
  std::unique_ptr<rtmp::Amf0StrictArray> a(rtmp::Amf0Any::strictArray());
  o->set("a", rtmp::Amf0Any::null());
  a->append(rtmp::Amf0Any::null());
  std::string bytes(16, '\0');
  rtmp::Buffer b(&bytes[0], 16);
  const std::vector<std::function<void()>> ops = {
      [&] { n->toObject(); },
      [&] { n->toString(); },
      [&] { n->toStringRaw(); },
      [&] { n->toBoolean(); },
      [&] { n->toDate(); },
      [&] { n->toDateTimeZone(); },
      [&] { n->toEcmaArray(); },
      [&] { n->toStringictArray(); },
      [&] { o->setNumber(1); },
      [&] { o->toNumber(); },
      [&] { o->keyAt(1); },
      [&] { o->keyRawAt(-1); },
      [&] { o->valueAt(1); },
      [&] { a->at(1); },
      [&] { a->at(-1); },
      [&] { rtmp::Amf0WriteAny(&b, nullptr); },
      [&] { rtmp::Amf0WriteObjectEof(&b, nullptr); },
  };
  for (size_t i = 0; i < ops.size(); ++i) {
    SCOPED_TRACE(i);
    try {
      ops[i]();
      ADD_FAILURE() << "no exception";
    } catch (const rtmp::RtmpException& e) {
      EXPECT_EQ(e.code(), -2028);
      EXPECT_STREQ(e.what(), "invalid amf data.");
    }
  }
  EXPECT_EQ(b.pos(), 0);
  EXPECT_EQ(o->count(), 1);
}

TEST(QlinkAmf0, TooSmallBufferGivesNoRoom) {
  std::unique_ptr<rtmp::Amf0Object> nested(rtmp::Amf0Any::object());
  nested->set("k", rtmp::Amf0Any::str("text"));
  std::unique_ptr<rtmp::Amf0StrictArray> list(rtmp::Amf0Any::strictArray());
  list->append(rtmp::Amf0Any::number(1));
  std::unique_ptr<rtmp::Amf0EcmaArray> ecma(rtmp::Amf0Any::ecmaArray());
  ecma->set("e", rtmp::Amf0Any::boolean(false));
  std::vector<std::unique_ptr<rtmp::Amf0Any>> values;
  values.emplace_back(rtmp::Amf0Any::number(1));
  values.emplace_back(rtmp::Amf0Any::boolean(true));
  values.emplace_back(rtmp::Amf0Any::str("abc"));
  values.emplace_back(rtmp::Amf0Any::str(""));
  values.emplace_back(rtmp::Amf0Any::null());
  values.emplace_back(rtmp::Amf0Any::undefined());
  values.emplace_back(rtmp::Amf0Any::date(5));
  values.emplace_back(rtmp::Amf0Any::objectEof());
  values.emplace_back(nested.release());
  values.emplace_back(list.release());
  values.emplace_back(ecma.release());
  for (auto& v : values) {
    SCOPED_TRACE(Dump(v.get()));
    const int size = v->totalSize();
    EXPECT_EQ(rtmp::Amf0Size::any(v.get()), size);
    std::string exact(size, '\0');
    rtmp::Buffer fits(&exact[0], size);
    EXPECT_EQ(rtmp::Amf0WriteAny(&fits, v.get()), 0);
    EXPECT_EQ(fits.left(), 0);
    std::string small(size - 1, '\0');
    rtmp::Buffer short_buffer(&small[0], size - 1);
    EXPECT_EQ(rtmp::Amf0WriteAny(&short_buffer, v.get()), 2009);
    EXPECT_LE(short_buffer.pos(), size - 1);
    // What fit is the front of the full form.
    EXPECT_EQ(small.substr(0, short_buffer.pos()), exact.substr(0, short_buffer.pos()));
  }
  EXPECT_EQ(rtmp::Amf0Size::any(nullptr), 0);
}

TEST(QlinkAmf0, OverlongStringWritesNothing) {
  const std::string big(65536, 'q');
  std::string bytes(70000, '\0');
  rtmp::Buffer b(&bytes[0], static_cast<int>(bytes.size()));
  EXPECT_EQ(rtmp::Amf0WriteUTF8(&b, big), 2009);
  EXPECT_EQ(rtmp::Amf0WriteString(&b, big), 2009);
  std::unique_ptr<rtmp::Amf0Any> s(rtmp::Amf0Any::str(big.c_str()));
  EXPECT_EQ(rtmp::Amf0WriteAny(&b, s.get()), 2009);
  std::unique_ptr<rtmp::Amf0Object> o(rtmp::Amf0Any::object());
  o->set(big, rtmp::Amf0Any::null());
  EXPECT_EQ(rtmp::Amf0WriteAny(&b, o.get()), 2009);
  EXPECT_EQ(b.pos(), 1);  // the object's marker only
  EXPECT_EQ(bytes.find('q'), std::string::npos);

  rtmp::Buffer fresh(&bytes[0], static_cast<int>(bytes.size()));
  EXPECT_EQ(rtmp::Amf0WriteUTF8(&fresh, big.substr(1)), 0);
  EXPECT_EQ(fresh.pos(), 65537);
}

TEST(QlinkAmf0, FreeReadersAndWriters) {
  std::string bytes(64, '\0');
  rtmp::Buffer w(&bytes[0], 64);
  EXPECT_EQ(rtmp::Amf0WriteString(&w, "ab"), 0);
  EXPECT_EQ(rtmp::Amf0WriteBoolean(&w, true), 0);
  EXPECT_EQ(rtmp::Amf0WriteNumber(&w, -0.5), 0);
  EXPECT_EQ(rtmp::Amf0WriteNull(&w), 0);
  EXPECT_EQ(rtmp::Amf0WriteUndefined(&w), 0);
  EXPECT_EQ(rtmp::Amf0WriteUTF8(&w, ""), 0);
  std::unique_ptr<rtmp::Amf0ObjectEOF> eof(rtmp::Amf0Any::objectEof());
  EXPECT_EQ(rtmp::Amf0WriteObjectEof(&w, eof.get()), 0);
  EXPECT_EQ(ToHex(bytes.substr(0, w.pos())), "02 00 02 61 62 01 01 00 BF E0 00 00 00 00 00 00 05 06 00 00 00 00 09");

  rtmp::Buffer r(&bytes[0], w.pos());
  std::string s = "keep";
  bool flag = false;
  double number = 0;
  EXPECT_EQ(rtmp::Amf0ReadString(&r, s), 0);
  EXPECT_EQ(s, "ab");
  EXPECT_EQ(rtmp::Amf0ReadBoolean(&r, flag), 0);
  EXPECT_TRUE(flag);
  EXPECT_EQ(rtmp::Amf0ReadNumber(&r, number), 0);
  EXPECT_EQ(number, -0.5);
  EXPECT_EQ(rtmp::Amf0ReadNull(&r), 0);
  EXPECT_EQ(rtmp::Amf0ReadUndefined(&r), 0);
  EXPECT_EQ(rtmp::Amf0ReadUTF8(&r, s), 0);
  EXPECT_EQ(s, "ab");  // an empty string leaves the target as it was
  EXPECT_TRUE(rtmp::Amf0IsObjectEof(&r));
  EXPECT_EQ(r.left(), 3);
  // A wrong marker is consumed and gives 2003.
  EXPECT_EQ(rtmp::Amf0ReadNull(&r), 2003);
  EXPECT_EQ(r.left(), 2);
  EXPECT_FALSE(rtmp::Amf0IsObjectEof(&r));
}

TEST(QlinkAmf0, JsonConversion) {
  struct Case {
    const char* bytes;
    bool start_null;  // else the target starts as the text "unchanged"
    int ret;
    const char* json;  // compact text of the target afterwards
  } const cases[] = {
      {"00 C0 08 00 00 00 00 00 00", false, 0, "-3"},
      {"00 40 04 00 00 00 00 00 00", false, 0, "2.5"},
      {"00 7F F8 00 00 00 00 00 00", false, 0, "null"},  // NaN stays a double
      {"01 07", false, 0, "true"},
      {"02 00 02 68 69", false, 0, "\"hi\""},
      {"05", false, 0, "null"},
      {"06", false, 0, "null"},
      {"0B 00 00 00 00 00 00 00 01 00 00", false, -1, "\"unchanged\""},
      {"00 00 09", false, -1, "\"unchanged\""},
      {"03 00 01 64 0B 00 00 00 00 00 00 00 01 00 00 00 01 6E 00 3F F0 00 00 00 00 00 00 00 00 09", true, 0,
       "{\"d\":null,\"n\":1}"},
      {"08 00 00 00 00 00 01 62 01 00 00 00 09", true, 0, "{\"b\":false}"},
      {"0A 00 00 00 03 0B 00 00 00 00 00 00 00 01 00 00 05 00 40 00 00 00 00 00 00 00", true, 0,
       "[null,2]"},
      // Empty containers leave the target alone.
      {"03 00 00 09", false, 0, "\"unchanged\""},
      {"0A 00 00 00 00", false, 0, "\"unchanged\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    ReadResult r = ReadOne(Hex(c.bytes));
    ASSERT_EQ(r.ret, 0);
    nub::Json::Value target = c.start_null ? nub::Json::Value() : nub::Json::Value("unchanged");
    EXPECT_EQ(r.value->toJson(target), c.ret);
    EXPECT_EQ(Compact(target), c.json);
  }

  std::unique_ptr<rtmp::Amf0Any> minus(rtmp::Amf0Any::number(-3.0));
  nub::Json::Value v;
  ASSERT_EQ(minus->toJson(v), 0);
  EXPECT_TRUE(v.isInt64());
  EXPECT_EQ(v.asInt64(), -3);
  EXPECT_EQ(v.type(), nub::Json::intValue);
  std::unique_ptr<rtmp::Amf0Any> half(rtmp::Amf0Any::number(2.5));
  ASSERT_EQ(half->toJson(v), 0);
  EXPECT_EQ(v.type(), nub::Json::realValue);
  std::unique_ptr<rtmp::Amf0Any> top(rtmp::Amf0Any::number(9223372036854775808.0));
  ASSERT_EQ(top->toJson(v), 0);
  EXPECT_EQ(v.type(), nub::Json::realValue);
  std::unique_ptr<rtmp::Amf0Any> bottom(rtmp::Amf0Any::number(-9223372036854775808.0));
  ASSERT_EQ(bottom->toJson(v), 0);
  EXPECT_EQ(v.type(), nub::Json::intValue);
  EXPECT_EQ(v.asInt64(), std::numeric_limits<int64_t>::min());
}

TEST(QlinkAmf0, JsonIntoAWrongTargetFailsWithALogLine) {
  nub::Log::setLevel(0);
  nub::Log::setLogCallback(qlinktest::CaptureA, "");
  std::unique_ptr<rtmp::Amf0Object> o(rtmp::Amf0Any::object());
  o->set("a", rtmp::Amf0Any::number(1));
  nub::Json::Value target(5);
  EXPECT_EQ(o->toJson(target), -1);
  EXPECT_EQ(target.asInt(), 5);

  std::unique_ptr<rtmp::Amf0StrictArray> a(rtmp::Amf0Any::strictArray());
  a->append(rtmp::Amf0Any::null());
  nub::Json::Value text("x");
  EXPECT_EQ(a->toJson(text), -1);
  EXPECT_EQ(text.asString(), "x");
  nub::Log::setLogCallback(nullptr, "");

  int seen = 0;
  for (const auto& line : qlinktest::Captured()) {
    if (line.text.rfind("toJson:", 0) == 0 && line.level == nub::LOG_ERROR) ++seen;
  }
  EXPECT_EQ(seen, 2);
}

TEST(QlinkAmf0, HumanPrintOfNestedValues) {
  std::unique_ptr<rtmp::Amf0Object> top(rtmp::Amf0Any::object());
  top->set("name", rtmp::Amf0Any::str("cam"));
  rtmp::Amf0Object* inner = rtmp::Amf0Any::object();
  inner->set("n", rtmp::Amf0Any::number(1.25));
  inner->set("on", rtmp::Amf0Any::boolean(false));
  rtmp::Amf0StrictArray* list = rtmp::Amf0Any::strictArray();
  list->append(rtmp::Amf0Any::null());
  rtmp::Amf0EcmaArray* ecma = rtmp::Amf0Any::ecmaArray();
  ecma->set("u", rtmp::Amf0Any::undefined());
  list->append(ecma);
  inner->set("list", list);
  top->set("inner", inner);
  top->set("when", rtmp::Amf0Any::date(0x1F));
  top->set("end", rtmp::Amf0Any::objectEof());

  const char* expected =
      "Object (4 items)\n"
      "    Property 'name' String cam\n"
      "    Property 'inner' Object (3 items)\n"
      "        Property 'n' Number 1.250000\n"
      "        Property 'on' Boolean false\n"
      "        Property 'list' StrictArray (2 items)\n"
      "            Elem Null\n"
      "            Elem EcmaArray (1 items)\n"
      "                Elem 'u' Undefined\n"
      "    Property 'when' Date 1f/0\n"
      "    Property 'end' Unknown\n";
  char* text = nullptr;
  int length = -1;
  char* r = top->humanPrint(&text, &length);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r, text);
  EXPECT_STREQ(r, expected);
  EXPECT_EQ(length, static_cast<int>(std::strlen(expected)));
  EXPECT_EQ(r[length], '\0');
  delete[] r;

  // Without out pointers the text is still returned.
  char* again = top->humanPrint(nullptr, nullptr);
  EXPECT_STREQ(again, expected);
  delete[] again;
}

std::string Nested(const std::string& open, int depth, const std::string& leaf) {
  std::string bytes;
  for (int i = 0; i < depth; ++i) bytes += Hex(open);
  return bytes + Hex(leaf);
}

TEST(QlinkAmf0, DeepNestingStopsWithAnError) {
  struct Case {
    const char* open;  // one container level, up to its first value
    const char* leaf;
  } const cases[] = {
      {"03 00 01 61", "05"},
      {"08 00 00 00 01 00 01 61", "05"},
      {"0A 00 00 00 01", "05"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.open);
    for (int depth : {100000, 65}) {
      ReadResult r = ReadOne(Nested(c.open, depth, c.leaf));
      EXPECT_EQ(r.ret, 2003) << depth;
      EXPECT_EQ(r.value, nullptr);
    }
    ReadResult ok = ReadOne(Nested(c.open, 64, c.leaf));
    EXPECT_EQ(ok.ret, 0);
    ASSERT_NE(ok.value, nullptr);
  }

  // A container read on its own keeps what it read before the error.
  const std::string bytes = Hex("00 01 62 05 00 01 63") + Nested("03 00 01 61", 64, "05");
  std::string wire = Hex("03") + bytes;
  rtmp::Buffer b(wire);
  rtmp::Amf0Object o;
  EXPECT_EQ(o.read(&b), 2003);
  EXPECT_EQ(o.count(), 1);
  EXPECT_EQ(o.keyAt(0), "b");

  // The limit is per read: the next read on the thread starts at the top.
  ReadResult after = ReadOne(Nested("03 00 01 61", 64, "05"));
  EXPECT_EQ(after.ret, 0);
}

}  // namespace
