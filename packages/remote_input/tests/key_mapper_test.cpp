#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "remote_input/common/data/key_mapper.h"
#include "testsupport/child_process.h"

namespace {

using vexa::ril::KeyMapper;
using vexa::ril::MapToNativeKey;
using vexa::ril::NativeKey;

struct KeyCase {
  uint32_t code;
  int32_t native;
  std::vector<uint32_t> modifiers;
};

const std::vector<KeyCase>& KeyCases() {
  static const std::vector<KeyCase> cases = {
      {0x0201, 60, {}},   {0x0202, 62, {}},   {0x0204, 61, {}},   {0x0203, 55, {}},   {0x0401, 50, {}},
      {0x0402, 50, {56}}, {0x0403, 18, {56}}, {0x040E, 27, {56}}, {0x0410, 24, {56}}, {0x0421, 49, {}},
      {0x0006, 51, {}},   {0x000E, 116, {}},  {0x0601, 0, {}},    {0x0615, 32, {}},   {0x050A, 29, {}},
      {0x0710, 65, {}},   {0x0314, 90, {}},   {0x0000, -1, {}},   {0x0002, -1, {}},   {0x0008, -1, {}},
      {0x0800, -1, {}},   {0xFFFF, -1, {}},
  };
  return cases;
}

// The first call builds the process-wide mapper; a fresh process makes sure
// these threads are the ones racing to build it.
TEST(KeyMapperTest, ConcurrentFirstCallsAgree) {
  auto result = testsupport::RunInChild({}, [] {
    std::vector<std::vector<NativeKey>> answers(8);
    std::vector<std::thread> threads;
    for (auto& answer : answers) {
      threads.emplace_back([&answer] {
        for (const auto& c : KeyCases()) answer.push_back(MapToNativeKey(c.code));
      });
    }
    for (auto& t : threads) t.join();
    for (const auto& answer : answers) {
      ASSERT_EQ(answer.size(), KeyCases().size());
      for (size_t i = 0; i < answer.size(); ++i) {
        EXPECT_EQ(answer[i].code, KeyCases()[i].native) << std::hex << KeyCases()[i].code;
        EXPECT_EQ(answer[i].modifiers, KeyCases()[i].modifiers) << std::hex << KeyCases()[i].code;
      }
    }
  });
  EXPECT_TRUE(result.Ok()) << result.out << result.err;
}

TEST(KeyMapperTest, MapsCodesToNativeKeys) {
  for (const auto& c : KeyCases()) {
    NativeKey key;
    ASSERT_NO_THROW(key = MapToNativeKey(c.code));
    EXPECT_EQ(key.code, c.native) << std::hex << c.code;
    EXPECT_EQ(key.modifiers, c.modifiers) << std::hex << c.code;
  }
}

TEST(KeyMapperTest, MapSizes) {
  KeyMapper mapper;
  EXPECT_EQ(mapper.native_to_code().size(), 126u);
  EXPECT_EQ(mapper.code_to_native().size(), 123u);
  // Right Command has no entry; left Shift only reaches Shift backwards.
  EXPECT_EQ(mapper.native_to_code().count(NativeKey{54, {}}), 0u);
  EXPECT_EQ(mapper.native_to_code().at(NativeKey{56, {}}), 0x0201u);
}

TEST(KeyMapperTest, OrderPutsPrefixListFirst) {
  EXPECT_TRUE((NativeKey{50, {}} < NativeKey{50, {56}}));
  EXPECT_FALSE((NativeKey{50, {56}} < NativeKey{50, {}}));
  EXPECT_TRUE((NativeKey{18, {56}} < NativeKey{19, {}}));
  EXPECT_TRUE((NativeKey{-1, {}} < NativeKey{0, {}}));
}

// Every native key of the table is distinct and maps back where expected.
TEST(KeyMapperTest, EveryCodeRoundTrips) {
  KeyMapper mapper;
  for (const auto& entry : mapper.code_to_native()) {
    auto back = mapper.native_to_code().find(entry.second);
    ASSERT_NE(back, mapper.native_to_code().end()) << std::hex << entry.first;
    EXPECT_EQ(back->second, entry.first);
  }
}

}  // namespace
