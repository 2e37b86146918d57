// Message records and their JSON and row forms: sharing of contents, the
// bodies of every content class both ways, the message object, server
// notifications and conversations, and local-store rows.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "im/src/im_call.h"
#include "qlink_im/im_serial.h"
#include "im_log_capture.h"
#include "im/src/im_serial_rows.h"

namespace serial_test {

using namespace ms::im;
using imtest::ImLogCapture;

nub::Json::Value Parse(const std::string& text) {
  nub::Json::Value v;
  EXPECT_TRUE(JsonParse(text, v)) << text;
  return v;
}

// The JSON library's own text for what f throws.
template <typename F>
std::string ThrownText(F f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "no exception";
}

template <typename T>
T* As(const std::shared_ptr<BaseContent>& c) {
  return dynamic_cast<T*>(c.get());
}

// Level and text of the one line expected, level -1 for none at all.
struct LogExpect {
  int level;
  std::string text;
};

void CheckLog(const LogExpect& e) {
  if (e.level < 0) {
    EXPECT_TRUE(imtest::Lines().empty()) << imtest::Lines().front().text;
  } else {
    EXPECT_TRUE(ImLogCapture::Has(e.level, e.text)) << e.text;
  }
}

const LogExpect kNoLine{-1, ""};

// ---- model ----

TEST(QlinkImModel, CopiesShareTheContent) {
  IMMessage a;
  auto first = std::make_shared<TextContent>();
  first->text = "x";
  a.msg_body = first;
  a.msg_id = 9;

  IMMessage b = a;
  EXPECT_EQ(b.msg_body, a.msg_body);
  EXPECT_EQ(b.msg_id, 9u);
  auto second = std::make_shared<TextContent>();
  second->text = "y";
  b.msg_body = second;
  EXPECT_EQ(a.msg_body.get(), first.get());
  EXPECT_EQ(As<TextContent>(a.msg_body)->text, "x");

  IMMessage c = a;
  As<TextContent>(c.msg_body)->text = "z";
  EXPECT_EQ(As<TextContent>(a.msg_body)->text, "z");
}

TEST(QlinkImModel, LastHolderDestroysContentThroughBase) {
  static_assert(std::has_virtual_destructor<BaseContent>::value, "contents are deleted through the base");
  std::weak_ptr<BaseContent> watch;
  {
    // Deleted as a BaseContent*: AddressSanitizer reports a size mismatch
    // or a leak of data if the destructor were not virtual.
    std::shared_ptr<BaseContent> owner(static_cast<BaseContent*>(new StatusContent));
    As<StatusContent>(owner)->data = std::string(4096, 's');
    watch = owner;
    IMMessage m;
    m.msg_body = owner;
    owner.reset();
    IMMessage copy = m;
    EXPECT_FALSE(watch.expired());
  }
  EXPECT_TRUE(watch.expired());
}

TEST(QlinkImModel, DefaultsAndTypeNumbers) {
  struct Case {
    const char* name;
    std::shared_ptr<BaseContent> content;
    int type;
  } const cases[] = {
      {"text", std::make_shared<TextContent>(), 1},       {"image", std::make_shared<ImageContent>(), 2},
      {"file", std::make_shared<FileContent>(), 3},       {"command", std::make_shared<CommandContent>(), 4},
      {"voice", std::make_shared<VoiceContent>(), 5},     {"custom", std::make_shared<CustomContent>(), 7},
      {"notify", std::make_shared<NotifyContent>(), 10},  {"operate", std::make_shared<OperateContent>(), 11},
      {"status", std::make_shared<StatusContent>(), 13},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.content->type, c.type);
    EXPECT_TRUE(c.content->extras.empty());
  }
  const ImageContent image;
  EXPECT_TRUE(image.media_id.empty());
  EXPECT_EQ(image.width, 0);
  EXPECT_EQ(image.fsize, 0);

  const IMMessage m;
  EXPECT_EQ(m.msg_id, 0u);
  EXPECT_EQ(m.time, 0u);
  EXPECT_EQ(static_cast<int>(m.target_type), 0);
  EXPECT_EQ(m.msg_type, 0);
  EXPECT_FALSE(m.msg_body);
  EXPECT_TRUE(m.msg_notification.title.empty() && m.msg_notification.alert.empty());
  EXPECT_EQ(m.tseq, 0u);
  EXPECT_EQ(static_cast<int>(TargetType::SINGLE), 1);
  EXPECT_EQ(static_cast<int>(TargetType::GROUP), 2);
  EXPECT_EQ(static_cast<int>(TargetType::ROOM), 3);
}

// ---- contents ----

TEST(QlinkImContentCodec, EveryClassRoundTrips) {
  auto text = std::make_shared<TextContent>();
  text->text = "hi \"there\"";
  text->extras = R"({"e":1})";
  auto image = std::make_shared<ImageContent>();
  image->media_id = "m1";
  image->media_verify = "v";
  image->width = 640;
  image->height = -480;
  image->format = "png";
  image->hash = "h";
  image->thumbnail = "t";
  image->fsize = 2147483647;
  auto file = std::make_shared<FileContent>();
  file->media_id = "m2";
  file->media_verify = "v2";
  file->file_name = "a b.txt";
  file->fsize = 12;
  auto voice = std::make_shared<VoiceContent>();
  voice->media_id = "m3";
  voice->media_verify = "v3";
  voice->duration = 7;
  voice->hash = "h3";
  voice->fsize = 99;
  voice->extras = R"({"e":[1,2]})";

  auto withData = [](std::shared_ptr<BaseContent> c, const std::string& data) {
    if (auto* p = As<CommandContent>(c)) p->data = data;
    if (auto* p = As<CustomContent>(c)) p->data = data;
    if (auto* p = As<NotifyContent>(c)) p->data = data;
    if (auto* p = As<OperateContent>(c)) p->data = data;
    if (auto* p = As<StatusContent>(c)) p->data = data;
    c->extras = R"({"x":"y"})";
    return c;
  };
  const std::string data = R"({"a":[1,2],"s":"t","n":{"k":null}})";

  struct Case {
    const char* name;
    std::shared_ptr<BaseContent> content;
    std::function<void(const BaseContent&)> same;
  } const cases[] = {
      {"text", text,
       [&](const BaseContent& c) { EXPECT_EQ(dynamic_cast<const TextContent&>(c).text, text->text); }},
      {"image", image,
       [&](const BaseContent& c) {
         const auto& d = dynamic_cast<const ImageContent&>(c);
         EXPECT_EQ(d.media_id, "m1");
         EXPECT_EQ(d.media_verify, "v");
         EXPECT_EQ(d.width, 640);
         EXPECT_EQ(d.height, -480);
         EXPECT_EQ(d.format, "png");
         EXPECT_EQ(d.hash, "h");
         EXPECT_EQ(d.thumbnail, "t");
         EXPECT_EQ(d.fsize, 2147483647);
       }},
      {"file", file,
       [&](const BaseContent& c) {
         const auto& d = dynamic_cast<const FileContent&>(c);
         EXPECT_EQ(d.media_id, "m2");
         EXPECT_EQ(d.media_verify, "v2");
         EXPECT_EQ(d.file_name, "a b.txt");
         EXPECT_EQ(d.fsize, 12);
       }},
      {"voice", voice,
       [&](const BaseContent& c) {
         const auto& d = dynamic_cast<const VoiceContent&>(c);
         EXPECT_EQ(d.media_id, "m3");
         EXPECT_EQ(d.media_verify, "v3");
         EXPECT_EQ(d.duration, 7);
         EXPECT_EQ(d.hash, "h3");
         EXPECT_EQ(d.fsize, 99);
       }},
      {"command", withData(std::make_shared<CommandContent>(), data), nullptr},
      {"custom", withData(std::make_shared<CustomContent>(), data), nullptr},
      {"notify", withData(std::make_shared<NotifyContent>(), data), nullptr},
      {"operate", withData(std::make_shared<OperateContent>(), data), nullptr},
      {"status", withData(std::make_shared<StatusContent>(), data), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImLogCapture log;
    const nub::Json::Value body = ContentMarshal(c.content);
    ASSERT_TRUE(body.isObject());
    const auto back = ContentUnmarshal(c.content->type, body);
    ASSERT_TRUE(back);
    EXPECT_EQ(typeid(*back), typeid(*c.content));
    EXPECT_EQ(back->type, c.content->type);
    if (c.content->extras.empty())
      EXPECT_EQ(back->extras, "");
    else
      EXPECT_EQ(Parse(back->extras), Parse(c.content->extras));
    if (c.same) {
      c.same(*back);
    } else {
      // The decoded data is the whole body, "extras" included.
      nub::Json::Value expected = Parse(data);
      expected["extras"] = Parse(c.content->extras);
      std::string decoded;
      if (auto* p = As<CommandContent>(back)) decoded = p->data;
      if (auto* p = As<CustomContent>(back)) decoded = p->data;
      if (auto* p = As<NotifyContent>(back)) decoded = p->data;
      if (auto* p = As<OperateContent>(back)) decoded = p->data;
      if (auto* p = As<StatusContent>(back)) decoded = p->data;
      EXPECT_EQ(Parse(decoded), expected);
    }
    EXPECT_TRUE(imtest::Lines().empty());
  }
}

TEST(QlinkImContentCodec, Encoding) {
  auto text = [](const std::string& t, const std::string& extras) {
    auto c = std::make_shared<TextContent>();
    c->text = t;
    c->extras = extras;
    return std::shared_ptr<BaseContent>(c);
  };
  auto image = [](const std::string& id, int w, int h) {
    auto c = std::make_shared<ImageContent>();
    c->media_id = id;
    c->width = w;
    c->height = h;
    return std::shared_ptr<BaseContent>(c);
  };
  auto file = std::make_shared<FileContent>();
  file->file_name = "f";
  auto voice = std::make_shared<VoiceContent>();
  voice->duration = 3;
  auto custom = [](const std::string& data, const std::string& extras) {
    auto c = std::make_shared<CustomContent>();
    c->data = data;
    c->extras = extras;
    return std::shared_ptr<BaseContent>(c);
  };
  auto command = std::make_shared<CommandContent>();
  command->data = "oops";
  auto notify = std::make_shared<NotifyContent>();
  notify->data = "{";
  notify->extras = R"({"e":1})";
  auto status = std::make_shared<StatusContent>();
  status->data = "";
  auto operate = std::make_shared<OperateContent>();
  operate->data = "x";

  struct Case {
    const char* name;
    std::shared_ptr<BaseContent> content;
    std::string body;  // JSON text of the expected body
    LogExpect log;
  } const cases[] = {
      {"empty text", text("", ""), R"({"text":""})", kNoLine},
      {"extras not json are left out", text("t", "{nope"), R"({"text":"t"})", kNoLine},
      {"text extras", text("t", R"({"e":[1]})"), R"({"text":"t","extras":{"e":[1]}})", kNoLine},
      {"image width 0", image("m", 0, 480), R"({"media_id":"m","height":480})", kNoLine},
      {"image without id", image("", 1, 1), "null", {nub::LOG_ERROR, "image media id is empty"}},
      {"file without id", file, "null", {nub::LOG_ERROR, "file media id is empty"}},
      {"voice without id", voice, "null", {nub::LOG_ERROR, "file media id is empty"}},
      {"custom not json", custom("hello", ""), R"("hello")", {nub::LOG_WARN, "parse failed. data:hello"}},
      {"custom string keeps no extras", custom("hello", R"({"e":2})"), R"("hello")",
       {nub::LOG_WARN, "parse failed. data:hello"}},
      {"custom object with extras", custom(R"({"k":1})", R"({"e":2})"), R"({"k":1,"extras":{"e":2}})", kNoLine},
      {"custom number", custom("12", R"({"e":2})"), "12", kNoLine},
      {"command not json", command, "null", {nub::LOG_WARN, "CommandContent is not json!"}},
      {"notify not json keeps extras", notify, R"({"extras":{"e":1}})", {nub::LOG_WARN, "notify content is not json!"}},
      {"status empty", status, "null", {nub::LOG_WARN, "StatusContent is not json!"}},
      {"operate not json", operate, "null", {nub::LOG_WARN, "OperateContent is not json!"}},
      {"no content", nullptr, "null", {nub::LOG_ERROR, "unknown context"}},
      {"base class", std::make_shared<BaseContent>(), "null", {nub::LOG_ERROR, "unknown context"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImLogCapture log;
    const nub::Json::Value body = ContentMarshal(c.content);
    EXPECT_EQ(body, Parse(c.body)) << body.toStyledString();
    CheckLog(c.log);
  }
}

TEST(QlinkImContentCodec, Decoding) {
  const std::string widthError = ThrownText([] { return nub::Json::Value("abc").asInt(); });
  const std::string notObject = ThrownText([] {
    const nub::Json::Value v(nub::Json::arrayValue);
    return v["text"].isNull();
  });

  struct Case {
    const char* name;
    int type;
    std::string body;
    bool decoded;
    std::function<void(const BaseContent&)> check;
    LogExpect log;
  } const cases[] = {
      {"custom object", 7, R"({"k":1,"extras":{"e":2}})", true,
       [](const BaseContent& c) {
         EXPECT_EQ(dynamic_cast<const CustomContent&>(c).data, Parse(R"({"k":1,"extras":{"e":2}})").toStyledString());
         EXPECT_EQ(c.extras, Parse(R"({"e":2})").toStyledString());
       },
       kNoLine},
      {"string extras", 1, R"({"text":"t","extras":"abc"})", true,
       [](const BaseContent& c) {
         EXPECT_EQ(dynamic_cast<const TextContent&>(c).text, "t");
         EXPECT_EQ(c.extras, "abc");
       },
       kNoLine},
      {"numeric extras", 13, R"({"extras":5})", true, [](const BaseContent& c) { EXPECT_EQ(c.extras, ""); }, kNoLine},
      {"array extras", 4, R"({"extras":[1]})", true, [](const BaseContent& c) { EXPECT_EQ(c.extras, ""); }, kNoLine},
      {"custom string body", 7, R"("hello")", true,
       [](const BaseContent& c) {
         EXPECT_EQ(Parse(dynamic_cast<const CustomContent&>(c).data), nub::Json::Value("hello"));
         EXPECT_EQ(c.extras, "");
       },
       kNoLine},
      {"type 6", 6, "{}", false, nullptr, {nub::LOG_ERROR, "unknown msgType:6"}},
      {"type 0", 0, "{}", false, nullptr, {nub::LOG_ERROR, "unknown msgType:0"}},
      {"type 8", 8, "{}", false, nullptr, {nub::LOG_ERROR, "unknown msgType:8"}},
      {"type 9", 9, "{}", false, nullptr, {nub::LOG_ERROR, "unknown msgType:9"}},
      {"type 12", 12, "{}", false, nullptr, {nub::LOG_ERROR, "unknown msgType:12"}},
      {"type 14", 14, "{}", false, nullptr, {nub::LOG_ERROR, "unknown msgType:14"}},
      {"type -1", -1, "{}", false, nullptr, {nub::LOG_ERROR, "unknown msgType:-1"}},
      {"image width not a number", 2, R"({"media_id":"m","width":"abc"})", false, nullptr,
       {nub::LOG_ERROR, "exception:" + widthError}},
      {"image members absent when empty", 2, R"({"media_id":[],"width":{},"height":null,"hash":3})", true,
       [](const BaseContent& c) {
         const auto& d = dynamic_cast<const ImageContent&>(c);
         EXPECT_EQ(d.media_id, "");
         EXPECT_EQ(d.width, 0);
         EXPECT_EQ(d.height, 0);
         EXPECT_EQ(d.hash, "3");
       },
       kNoLine},
      {"file size a text", 3, R"({"media_id":"m","fsize":"7"})", false, nullptr, {nub::LOG_ERROR, "exception:"}},
      {"text body not an object", 1, "[1]", false, nullptr, {nub::LOG_ERROR, "exception:" + notObject}},
      {"voice from null body", 5, "null", true,
       [](const BaseContent& c) { EXPECT_EQ(dynamic_cast<const VoiceContent&>(c).media_id, ""); }, kNoLine},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImLogCapture log;
    nub::Json::Value body;
    if (c.body != "null") body = Parse(c.body);
    imtest::ClearLines();
    const auto content = ContentUnmarshal(c.type, body);
    ASSERT_EQ(static_cast<bool>(content), c.decoded);
    if (content) {
      EXPECT_EQ(content->type, c.type);
      c.check(*content);
    }
    CheckLog(c.log);
  }
}

// ---- messages, notifications, conversations ----

TEST(QlinkImMessageCodec, Encoding) {
  ImLogCapture log;
  IMMessage fresh;
  nub::Json::Value json;
  EXPECT_EQ(IMMessageMarshal(fresh, json), 0);
  EXPECT_EQ(json.getMemberNames(), (std::vector<std::string>{"msg_body", "msg_type", "need_receipt", "target_id",
                                                              "target_platform", "target_type"}));
  EXPECT_TRUE(json["msg_body"].isNull());
  EXPECT_TRUE(ImLogCapture::Has(nub::LOG_ERROR, "unknown context"));

  IMMessage m;
  auto text = std::make_shared<TextContent>();
  text->text = "hi";
  m.msg_body = text;
  m.msg_type = 1;
  m.target_type = TargetType::GROUP;
  m.target_id = "1001";
  m.target_platform = 2;
  m.need_receipt = 1;
  m.from_name = "n";
  m.msg_expire = 60;
  m.msg_notification.title = "t";
  m.target_appid = "app";
  m.from_id = "not sent";
  m.msg_id = 5;
  nub::Json::Value full;
  IMMessageMarshal(m, full);
  EXPECT_EQ(full, Parse(R"({"msg_type":1,"msg_body":{"text":"hi"},"from_name":"n","msg_expire":60,
      "msg_notification":{"title":"t"},"target_appid":"app","target_id":"1001","target_platform":2,
      "target_type":2,"need_receipt":1})"));

  IMMsgNotification none;
  nub::Json::Value untouched(7);
  IMMsgNotificationMarshal(none, untouched);
  EXPECT_EQ(untouched, nub::Json::Value(7));
}

TEST(QlinkImMessageCodec, Decoding) {
  const std::string notInt = ThrownText([] { return nub::Json::Value("x").asInt(); });
  struct Case {
    const char* name;
    std::string json;
    int result;
    std::function<void(IMMessage&)> before;
    std::function<void(const IMMessage&)> check;
    LogExpect log;
  } const cases[] = {
      {"every member",
       R"({"msg_id":18446744073709551615,"seq_id":2,"msg_type":1,"msg_body":{"text":"hi"},"from_id":"u1",
           "from_name":"n","from_platform":3,"msg_expire":4,"target_appid":"a","target_id":"u2","target_platform":5,
           "target_type":1,"time":1700000000,"need_receipt":1,"unread_count":1,"tseq":77,"unread_mtime":8,
           "msg_notification":{"alert":"al","title":"ti"}})",
       0, nullptr,
       [](const IMMessage& m) {
         EXPECT_EQ(m.msg_id, 18446744073709551615ull);
         EXPECT_EQ(m.seq_id, 2u);
         EXPECT_EQ(m.msg_type, 1);
         ASSERT_TRUE(As<TextContent>(m.msg_body));
         EXPECT_EQ(As<TextContent>(m.msg_body)->text, "hi");
         EXPECT_EQ(m.from_id, "u1");
         EXPECT_EQ(m.from_name, "n");
         EXPECT_EQ(m.from_platform, 3);
         EXPECT_EQ(m.msg_expire, 4);
         EXPECT_EQ(m.target_appid, "a");
         EXPECT_EQ(m.target_id, "u2");
         EXPECT_EQ(m.target_platform, 5);
         EXPECT_EQ(m.target_type, TargetType::SINGLE);
         EXPECT_EQ(m.time, 1700000000u);
         EXPECT_EQ(m.need_receipt, 1);
         EXPECT_EQ(m.unread_count, 1);
         EXPECT_EQ(m.tseq, 77u);
         EXPECT_EQ(m.unread_mtime, 8u);
         EXPECT_EQ(m.msg_notification.alert, "al");
         EXPECT_EQ(m.msg_notification.title, "ti");
       },
       kNoLine},
      {"msg_type 0 keeps the earlier type", R"({"msg_type":0,"msg_body":{"media_id":"m","width":5}})", 0,
       [](IMMessage& m) { m.msg_type = 2; },
       [](const IMMessage& m) {
         EXPECT_EQ(m.msg_type, 2);
         ASSERT_TRUE(As<ImageContent>(m.msg_body));
         EXPECT_EQ(As<ImageContent>(m.msg_body)->width, 5);
       },
       kNoLine},
      {"type 6 leaves no body", R"({"msg_type":6,"msg_body":{"text":"x"},"target_id":"t"})", 0,
       [](IMMessage& m) { m.msg_body = std::make_shared<TextContent>(); },
       [](const IMMessage& m) {
         EXPECT_EQ(m.msg_type, 6);
         EXPECT_FALSE(m.msg_body);
         EXPECT_EQ(m.target_id, "t");
       },
       {nub::LOG_ERROR, "unknown msgType:6"}},
      {"time keeps its low 32 bits", R"({"msg_type":1,"time":4294967296,"unread_mtime":4294967297})", 0, nullptr,
       [](const IMMessage& m) {
         EXPECT_EQ(m.time, 0u);
         EXPECT_EQ(m.unread_mtime, 1u);
       },
       kNoLine},
      {"wrong type stops with fields read before",
       R"({"msg_id":5,"seq_id":6,"msg_type":1,"msg_body":{"text":"a"},"from_id":"u","from_name":"n",
           "from_platform":"x","target_id":"new","tseq":9})",
       1, [](IMMessage& m) { m.target_id = "old"; },
       [](const IMMessage& m) {
         EXPECT_EQ(m.msg_id, 5u);
         EXPECT_EQ(m.seq_id, 6u);
         EXPECT_EQ(As<TextContent>(m.msg_body)->text, "a");
         EXPECT_EQ(m.from_id, "u");
         EXPECT_EQ(m.from_name, "n");
         EXPECT_EQ(m.target_id, "old");
         EXPECT_EQ(m.tseq, 0u);
       },
       {nub::LOG_ERROR, "exception:" + notInt}},
      {"negative msg_id", R"({"msg_id":-1})", 1, nullptr, [](const IMMessage& m) { EXPECT_EQ(m.msg_id, 0u); },
       {nub::LOG_ERROR, "exception:"}},
      {"not an object", R"([1,2])", 1, nullptr, [](const IMMessage& m) { EXPECT_EQ(m.msg_id, 0u); },
       {nub::LOG_ERROR, "exception:"}},
      {"bad notification is not a failure", R"({"msg_type":1,"tseq":4,"msg_notification":{"alert":[1],"title":"t"}})",
       0, nullptr,
       [](const IMMessage& m) {
         EXPECT_EQ(m.tseq, 4u);
         EXPECT_EQ(m.msg_notification.alert, "");
         EXPECT_EQ(m.msg_notification.title, "");
       },
       {nub::LOG_ERROR, "exception:"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImLogCapture log;
    const nub::Json::Value json = Parse(c.json);
    IMMessage m;
    if (c.before) c.before(m);
    EXPECT_EQ(IMMessageBodyUnmarshal(json, m), c.result);
    c.check(m);
    CheckLog(c.log);
  }
}

TEST(QlinkImMessageCodec, MessageRoundTrip) {
  IMMessage m;
  auto image = std::make_shared<ImageContent>();
  image->media_id = "m";
  image->height = 3;
  image->extras = R"({"e":1})";
  m.msg_body = image;
  m.msg_type = 2;
  m.target_type = TargetType::ROOM;
  m.target_id = "42";
  m.target_appid = "app";
  m.msg_expire = 9;
  m.msg_notification.alert = "a";
  m.need_receipt = 1;
  nub::Json::Value json;
  IMMessageMarshal(m, json);
  IMMessage back;
  ASSERT_EQ(IMMessageBodyUnmarshal(Parse(json.toStyledString()), back), 0);
  EXPECT_EQ(back.msg_type, 2);
  EXPECT_EQ(back.target_type, TargetType::ROOM);
  EXPECT_EQ(back.target_id, "42");
  EXPECT_EQ(back.target_appid, "app");
  EXPECT_EQ(back.msg_expire, 9);
  EXPECT_EQ(back.msg_notification.alert, "a");
  EXPECT_EQ(back.msg_notification.title, "");
  EXPECT_EQ(back.need_receipt, 1);
  ASSERT_TRUE(As<ImageContent>(back.msg_body));
  EXPECT_EQ(As<ImageContent>(back.msg_body)->media_id, "m");
  EXPECT_EQ(As<ImageContent>(back.msg_body)->height, 3);
  EXPECT_EQ(Parse(back.msg_body->extras), Parse(R"({"e":1})"));
}

TEST(QlinkImMessageCodec, NotificationsAndServerConversations) {
  IMNotify n;
  const nub::Json::Value data = Parse(R"({"tseq":9,"x":"y"})");
  nub::Json::Value push;
  push["notify_id"] = 3;
  push["notify_data"] = data;
  EXPECT_EQ(IMNotifyUnmarshal(push, n), 0);
  EXPECT_EQ(n.notify_id, 3);
  EXPECT_EQ(n.tseq, 9u);
  EXPECT_EQ(n.notify_data, data.toStyledString());
  // These decoders leave the JSON library's exceptions to their callers.
  IMNotify bad;
  EXPECT_THROW(IMNotifyUnmarshal(Parse(R"({"notify_id":1,"notify_data":"s"})"), bad), std::exception);
  EXPECT_EQ(bad.notify_id, 1);

  const Conversation conv = IMConvUnmarshal(Parse(R"({"target_type":2,"target_id":"12","read_seq":1,"ack_seq":2,
      "last_seq":3,"last_time":4,"top":1,"not_disturb":1,"custom":"c","extra":"e","unread":6,
      "sync_seq":7,"sort_time":8,"draft":"d"})"));
  EXPECT_EQ(conv.target_type, TargetType::GROUP);
  EXPECT_EQ(conv.target_id, "12");
  EXPECT_EQ(conv.read_seq, 1u);
  EXPECT_EQ(conv.ack_seq, 2u);
  EXPECT_EQ(conv.last_seq, 3u);
  EXPECT_EQ(conv.last_time, 4u);
  EXPECT_EQ(conv.top, 1);
  EXPECT_EQ(conv.not_disturb, 1);
  EXPECT_EQ(conv.custom, "c");
  EXPECT_EQ(conv.extra, "e");
  EXPECT_EQ(conv.unread, 6);
  EXPECT_EQ(conv.sync_seq, 0u);
  EXPECT_EQ(conv.sort_time, 0u);
  EXPECT_EQ(conv.draft, "");
  EXPECT_THROW(IMConvUnmarshal(Parse(R"({"target_type":"x"})")), std::exception);
}

// ---- rows ----

TEST(QlinkImRowCodec, Rows) {
  typedef std::map<std::string, std::string> Row;
  auto stored = [](std::shared_ptr<BaseContent> c) { return ContentMarshal(c).toStyledString(); };
  auto image = std::make_shared<ImageContent>();
  image->media_id = "m";
  image->width = 4;

  struct Case {
    const char* name;
    std::function<void(Row&)> decode;  // decodes the row and checks the result
    Row row;
    LogExpect log;
  } const cases[] = {
      {"single row without c_to_app",
       [](Row& row) {
         IMMessage m;
         m.from_platform = 7;
         m.tseq = 8;
         EXPECT_EQ(IMMessageBodySingleUnmarshal(row, m), 0);
         EXPECT_EQ(m.msg_id, 18446744073709551615ull);
         EXPECT_EQ(m.seq_id, 3u);
         EXPECT_EQ(m.target_type, TargetType::SINGLE);
         EXPECT_EQ(m.msg_type, 1);
         ASSERT_TRUE(As<TextContent>(m.msg_body));
         EXPECT_EQ(As<TextContent>(m.msg_body)->text, "hi");
         EXPECT_EQ(m.from_id, "u1");
         EXPECT_EQ(m.from_name, "n");
         EXPECT_EQ(m.target_id, "u2");
         EXPECT_EQ(m.target_appid, "");
         EXPECT_EQ(m.time, 1700000000u);
         EXPECT_EQ(m.need_receipt, 1);
         EXPECT_EQ(m.unread_count, 0);
         EXPECT_EQ(m.unread_mtime, 5u);
         EXPECT_EQ(m.from_platform, 7);  // not a column: kept
         EXPECT_EQ(m.tseq, 8u);
         ASSERT_EQ(row.count("c_to_app"), 1u);
         EXPECT_EQ(row.at("c_to_app"), "");
       },
       {{"c_msg_id", "18446744073709551615"},
        {"c_seq_id", "3"},
        {"c_target_type", "1"},
        {"c_msg_type", "1"},
        {"c_msg_body", "{\n   \"text\" : \"hi\"\n}\n"},
        {"c_from_uid", "u1"},
        {"c_from_name", "n"},
        {"c_to_uid", "u2"},
        {"c_timestamp", "1700000000"},
        {"c_need_receipt", "1"},
        {"c_unread_count", "0"},
        {"c_unread_mtime", "5"}},
       kNoLine},
      {"group row",
       [](Row& row) {
         IMMessage m;
         EXPECT_EQ(IMMessageBodyGroupUnmarshal(row, m), 0);
         EXPECT_EQ(m.target_type, TargetType::GROUP);
         EXPECT_EQ(m.target_id, "1001");
         EXPECT_EQ(m.target_appid, "A");
         ASSERT_TRUE(As<ImageContent>(m.msg_body));
         EXPECT_EQ(As<ImageContent>(m.msg_body)->width, 4);
         EXPECT_EQ(row.count("c_to_uid"), 0u);
       },
       {{"c_target_type", "2"}, {"c_msg_type", "2"}, {"c_msg_body", stored(image)}, {"c_gid", "1001"}, {"c_from_app", "A"}},
       kNoLine},
      {"body not json",
       [](Row& row) {
         IMMessage m;
         EXPECT_EQ(IMMessageBodySingleUnmarshal(row, m), 0);
         ASSERT_TRUE(As<TextContent>(m.msg_body));
         EXPECT_EQ(As<TextContent>(m.msg_body)->text, "");
         EXPECT_EQ(m.msg_body->extras, "");
       },
       {{"c_msg_type", "1"}, {"c_msg_body", "{\"text\":"}},
       {nub::LOG_WARN, " data parse failed. c_msg_body:{\"text\":"}},
      {"image body not json",
       [](Row& row) {
         IMMessage m;
         EXPECT_EQ(IMMessageBodyGroupUnmarshal(row, m), 0);
         ASSERT_TRUE(As<ImageContent>(m.msg_body));
         EXPECT_EQ(As<ImageContent>(m.msg_body)->media_id, "");
       },
       {{"c_msg_type", "2"}, {"c_msg_body", "garbage"}},
       {nub::LOG_WARN, " data parse failed. c_msg_body:garbage"}},
      {"c_msg_type 0 keeps the type; big timestamp",
       [](Row& row) {
         IMMessage m;
         m.msg_type = 1;
         IMMessageBodySingleUnmarshal(row, m);
         EXPECT_EQ(m.msg_type, 1);
         EXPECT_EQ(m.time, 1u);
         EXPECT_EQ(m.unread_mtime, 2u);
         EXPECT_EQ(m.need_receipt, -1);
         EXPECT_EQ(m.seq_id, 12u);
       },
       {{"c_msg_type", "0"},
        {"c_msg_body", "{}"},
        {"c_timestamp", "4294967297"},
        {"c_unread_mtime", "4294967298x"},
        {"c_need_receipt", "-1"},
        {"c_seq_id", "12abc"}},
       kNoLine},
      {"notification row",
       [](Row& row) {
         IMNotify n;
         EXPECT_EQ(IMMessageBodyNotifyUnmarshal(row, n), 0);
         EXPECT_EQ(n.tseq, 11u);
         EXPECT_EQ(n.notify_id, 4);
         EXPECT_EQ(n.notify_data, "{\"a\":1}");
       },
       {{"c_tseq", "11"}, {"c_notify_id", "4"}, {"c_notify_data", "{\"a\":1}"}},
       kNoLine},
      {"conversation row",
       [](Row& row) {
         const Conversation c = IMConvUnmarshal(row);
         EXPECT_EQ(c.target_id, "g1");
         EXPECT_EQ(c.target_type, TargetType::GROUP);
         EXPECT_EQ(c.read_seq, 1u);
         EXPECT_EQ(c.sync_seq, 2u);
         EXPECT_EQ(c.last_seq, 3u);
         EXPECT_EQ(c.last_time, 4u);
         EXPECT_EQ(c.sort_time, 5u);
         EXPECT_EQ(c.top, 1);
         EXPECT_EQ(c.not_disturb, 0);
         EXPECT_EQ(c.custom, "cu");
         EXPECT_EQ(c.extra, "ex");
         EXPECT_EQ(c.draft, "dr");
         EXPECT_EQ(c.unread, 9);
         EXPECT_EQ(c.ack_seq, 0u);
         EXPECT_EQ(row.at("c_not_disturb"), "");
       },
       {{"c_target_id", "g1"},
        {"c_target_type", "2"},
        {"c_read_seq", "1"},
        {"c_sync_seq", "2"},
        {"c_last_seq", "3"},
        {"c_last_time", "4"},
        {"c_sort_time", "5"},
        {"c_top", "1"},
        {"c_custom", "cu"},
        {"c_extra", "ex"},
        {"c_draft", "dr"},
        {"c_unread", "9"},
        {"c_ack_seq", "6"}},
       kNoLine},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImLogCapture log;
    Row row = c.row;
    c.decode(row);
    CheckLog(c.log);
  }
}

}  // namespace serial_test
