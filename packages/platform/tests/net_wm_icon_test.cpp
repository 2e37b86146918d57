#include "platform/net_wm_icon.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

void AddEntry(std::vector<uint32_t>& words, uint32_t w, uint32_t h, uint32_t fill) {
  words.push_back(w);
  words.push_back(h);
  for (uint64_t i = 0; i < static_cast<uint64_t>(w) * h; ++i) words.push_back(fill);
}

TEST(NetWmIcon, TakesTheLargestEntry) {
  std::vector<uint32_t> words;
  AddEntry(words, 16, 16, 0xff000001);
  AddEntry(words, 48, 48, 0xff000002);
  AddEntry(words, 32, 32, 0xff000003);
  auto icon = platform::ParseNetWmIcon(words.data(), words.size());
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->width, 48);
  EXPECT_EQ(icon->height, 48);
  ASSERT_EQ(icon->argb.size(), 48u * 48u);
  EXPECT_EQ(icon->argb.front(), 0xff000002u);
  EXPECT_EQ(icon->argb.back(), 0xff000002u);
}

TEST(NetWmIcon, MalformedEntries) {
  struct Case {
    const char* what;
    std::vector<uint32_t> words;
    int expect_width;  // 0: no icon
  };
  std::vector<uint32_t> good_then_overrun;
  AddEntry(good_then_overrun, 2, 2, 1);
  good_then_overrun.insert(good_then_overrun.end(), {100, 100, 5, 5});
  std::vector<uint32_t> zero_then_good{0, 7};
  AddEntry(zero_then_good, 3, 1, 1);
  std::vector<uint32_t> absurd_but_fits;
  AddEntry(absurd_but_fits, 5000, 1, 1);
  AddEntry(absurd_but_fits, 1, 1, 2);
  const Case cases[] = {
      {"empty", {}, 0},
      {"only a width", {4}, 0},
      {"declared size past the end", {4, 4, 1, 2, 3}, 0},
      {"huge declared size", {0xffffffffu, 0xffffffffu, 1}, 0},
      {"good entry then overrun", good_then_overrun, 2},
      {"zero size skipped", zero_then_good, 3},
      {"absurd side skipped", absurd_but_fits, 1},
  };
  for (const auto& c : cases) {
    auto icon = platform::ParseNetWmIcon(c.words.data(), c.words.size());
    if (c.expect_width == 0) {
      EXPECT_FALSE(icon) << c.what;
    } else {
      ASSERT_TRUE(icon) << c.what;
      EXPECT_EQ(icon->width, c.expect_width) << c.what;
      EXPECT_EQ(icon->argb.size(), static_cast<size_t>(icon->width) * icon->height) << c.what;
    }
  }
  EXPECT_FALSE(platform::ParseNetWmIcon(nullptr, 10));
}

}  // namespace
