#include <string>

#include <gtest/gtest.h>

#include "vexa/network/udc/secret_mask.h"

namespace {

TEST(SecretMask, Table) {
  struct Case {
    const char* name;
    std::string text;
    std::string logged;
  } cases[] = {
      {"plain text stays", "hello code token", "hello code token"},
      {"no secret member", R"({"a":1,"b":"x"})", R"({"a":1,"b":"x"})"},
      {"keeps the exact text when nothing is masked", R"({ "b" : 1, "a" : "token" })", R"({ "b" : 1, "a" : "token" })"},
      {"top level", R"({"authKey":"ABC123","id":2})", R"({"authKey":"***","id":2})"},
      {"nested", R"({"authPolicies":{"dynamic_pin_code":{"code":"Q7W8"}},"id":2})",
       R"({"authPolicies":{"dynamic_pin_code":{"code":"***"}},"id":2})"},
      {"all names", R"({"authKey":"a","code":"b","safeModeCode":"c","subsessionToken":"d","token":"e"})",
       R"({"authKey":"***","code":"***","safeModeCode":"***","subsessionToken":"***","token":"***"})"},
      {"integer code stays", R"({"content":{"category":"vexa","code":-24,"message":"x"},"id":60000})",
       R"({"content":{"category":"vexa","code":-24,"message":"x"},"id":60000})"},
      {"inside arrays", R"({"list":[{"token":"t1"},{"token":"t2"}]})", R"({"list":[{"token":"***"},{"token":"***"}]})"},
      {"inside a JSON text member", R"({"id":7,"message":"{\"authKey\":\"K9\"}"})",
       R"({"id":7,"message":"{\"authKey\":\"***\"}"})"},
      {"escaped key name", R"({"auth\u004bey":"K9"})", R"({"authKey":"***"})"},
      {"not JSON", R"({"authKey":"K9")", R"({"authKey":"K9")"},
      {"array text stays", R"([{"token":"x"}])", R"([{"token":"x"}])"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(vexa::MaskSecrets(c.text), c.logged) << c.name;
}

}  // namespace
