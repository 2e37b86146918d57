// The session's readers of the panel's setup text, start reply and error
// message.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "remote_input/server/protocol/server_session.h"

namespace vexa {
namespace ril {
namespace {

using nlohmann::json;

TEST(SessionReaderTest, SetupText) {
  struct Case {
    const char* text;
    std::optional<SetupInfo> info;  // nullopt: refused
  };
  const Case cases[] = {
      {R"({"listenPort":40000,"ctrlPid":3,"dataPid":4})", SetupInfo{40000, 3, 4}},
      {R"({"ctrlPid":3})", SetupInfo{0, 3, 0}},
      {R"({})", SetupInfo{0, 0, 0}},
      {R"({"ctrlPid":true,"dataPid":false})", SetupInfo{0, 1, 0}},
      {R"({"ctrlPid":4294967295,"other":"x"})", SetupInfo{0, 4294967295u, 0}},
      {R"({"ctrlPid":7.9})", SetupInfo{0, 7, 0}},
      {R"({"ctrlPid":"3"})", std::nullopt},
      {R"({"ctrlPid":null})", std::nullopt},
      {R"({"dataPid":-1})", std::nullopt},
      {R"({"dataPid":4294967296})", std::nullopt},
      {R"({"listenPort":1e40})", std::nullopt},
      {R"({"listenPort":[1]})", std::nullopt},
      {"[1,2]", std::nullopt},
      {"not json", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    if (!c.info) {
      EXPECT_ANY_THROW(ReadSetupText(c.text));
      continue;
    }
    const SetupInfo info = ReadSetupText(c.text);
    EXPECT_EQ(info.listen_port, c.info->listen_port);
    EXPECT_EQ(info.ctrl_pid, c.info->ctrl_pid);
    EXPECT_EQ(info.data_pid, c.info->data_pid);
  }
}

TEST(SessionReaderTest, StartReplyAndErrorCode) {
  EXPECT_TRUE(ReadStartReply({{"result", true}}));
  EXPECT_FALSE(ReadStartReply({{"result", false}}));
  for (const json& bad : {json::object(), json{{"result", 1}}, json{{"result", "true"}}, json(nullptr),
                          json::array({true})}) {
    EXPECT_ANY_THROW(ReadStartReply(bad)) << bad.dump();
  }
  struct Case {
    json content;
    int code;
  };
  const Case cases[] = {
      {{{"code", -3007}}, -3007}, {{{"code", 17}}, 17},          {json::object(), -3005},
      {{{"code", "x"}}, -3005},   {{{"code", 1.5}}, -3005},      {{{"code", 4294967296LL}}, -3005},
      {{{"code", -4294967296LL}}, -3005}, {json::array(), -3005}, {json(nullptr), -3005},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadErrorCode(c.content), c.code) << c.content.dump();
}

}  // namespace
}  // namespace ril
}  // namespace vexa
