#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/deps/utils/nub_container.h"
#include "testsupport/wait.h"

namespace {

using StrMap = nub::Map<int, std::string>;

struct MapCase {
  const char* name;
  std::function<bool(StrMap&, std::string&)> op;
  bool result;
  std::string out;     // the output argument afterwards ("untouched" when not written)
  int key;             // looked up afterwards
  std::string stored;  // value under key afterwards ("" when absent)
};

TEST(QlinkMap, OperationsFollowTheirContract) {
  const MapCase cases[] = {
      {"insert of an existing key keeps the old value", [](StrMap& m, std::string&) { return m.insert(1, "uno"); },
       false, "untouched", 1, "one"},
      {"insert of a new key adds it", [](StrMap& m, std::string&) { return m.insert(3, "three"); }, true,
       "untouched", 3, "three"},
      {"three-argument insert of an existing key hands back the stored one",
       [](StrMap& m, std::string& out) { return m.insert(1, "uno", out); }, false, "one", 1, "one"},
      {"three-argument insert of a new key hands back the given one",
       [](StrMap& m, std::string& out) { return m.insert(4, "four", out); }, true, "four", 4, "four"},
      {"find of a missing key", [](StrMap& m, std::string& out) { return m.find_by_key(9, out); }, false,
       "untouched", 9, ""},
      {"erase of a missing key", [](StrMap& m, std::string& out) { return m.erase_by_key(9, out); }, false,
       "untouched", 1, "one"},
      {"erase copies the value out", [](StrMap& m, std::string& out) { return m.erase_by_key(2, out); }, true, "two",
       2, ""},
      {"erase without output", [](StrMap& m, std::string&) { return m.erase_by_key(2); }, true, "untouched", 2, ""},
      {"erase then insert replaces",
       [](StrMap& m, std::string&) { return m.erase_by_key(1) && m.insert(1, "uno"); }, true, "untouched", 1, "uno"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StrMap map;
    map.insert(1, "one");
    map.insert(2, "two");
    std::string out = "untouched";
    EXPECT_EQ(c.op(map, out), c.result);
    EXPECT_EQ(out, c.out);
    std::string stored;
    map.find_by_key(c.key, stored);
    EXPECT_EQ(stored, c.stored);
  }
}

TEST(QlinkMap, CopiesIntoTheCallersContainers) {
  StrMap map;
  map.insert(3, "three");
  map.insert(1, "one");
  map.insert(2, "two");
  std::map<int, std::string> values{{2, "mine"}, {5, "five"}};
  EXPECT_EQ(map.get_all_values(values), 4);
  EXPECT_EQ(values, (std::map<int, std::string>{{1, "one"}, {2, "mine"}, {3, "three"}, {5, "five"}}));
  std::vector<int> keys{7};
  EXPECT_EQ(map.get_all_keys(keys), 4);
  EXPECT_EQ(keys, (std::vector<int>{7, 1, 2, 3}));
}

TEST(QlinkList, RefusesBeyondItsCapacityAndPopsInOrder) {
  nub::List<int> list(2);
  EXPECT_TRUE(list.push_back(1));
  EXPECT_TRUE(list.push_back(2));
  EXPECT_FALSE(list.push_back(3));
  int out = 0;
  EXPECT_TRUE(list.pop_front(out));
  EXPECT_EQ(out, 1);
  EXPECT_TRUE(list.pop_front(out));
  EXPECT_EQ(out, 2);
  out = 99;
  EXPECT_FALSE(list.pop_front(out));
  EXPECT_EQ(out, 99);
}

struct Counted {
  explicit Counted(int* deaths) : deaths_(deaths) {}
  virtual ~Counted() { ++*deaths_; }
  int* deaths_;
  int value = 5;
};

TEST(QlinkSmartPtr, DestroysItsObjectOnceOnTheLastHolder) {
  int deaths = 0;
  std::vector<std::unique_ptr<nub::SmartPtr<Counted>>> holders;
  holders.emplace_back(new nub::SmartPtr<Counted>(new Counted(&deaths)));
  for (int i = 0; i < 3; ++i) holders.emplace_back(new nub::SmartPtr<Counted>(*holders[i]));
  for (int i = 0; i < 3; ++i) {
    holders[i].reset();
    EXPECT_EQ(deaths, 0) << "after " << i + 1 << " destructions";
  }
  EXPECT_EQ((*holders[3])->value, 5);
  holders[3].reset();
  EXPECT_EQ(deaths, 1);
}

TEST(QlinkSmartPtr, AssignmentMovesTheReferenceAndNullAccessThrows) {
  int first = 0;
  int second = 0;
  nub::SmartPtr<Counted> a(new Counted(&first));
  {
    nub::SmartPtr<Counted> b(new Counted(&second));
    a = b;
    EXPECT_EQ(first, 1);
    a = a;
    EXPECT_EQ(second, 0);
  }
  EXPECT_EQ(second, 0);
  EXPECT_EQ(a->value, 5);
  a.clear();
  EXPECT_EQ(second, 1);

  nub::SmartPtr<Counted> empty;
  try {
    (void)empty->value;
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "access through NULL pointer");
  }
}

struct Shared : nub::LockedRefCount {
  explicit Shared(int* deaths) : deaths_(deaths) {}
  ~Shared() override { ++*deaths_; }
  int* deaths_;
};

TEST(QlinkRcVar, CountsInTheObjectAndIgnoresNull) {
  { nub::RcVar<Shared> none(nullptr); }
  int deaths = 0;
  auto* obj = new Shared(&deaths);
  {
    nub::RcVar<Shared> a(obj);
    EXPECT_EQ(obj->refCount(), 1);
    {
      nub::RcVar<Shared> b(a);
      nub::RcVar<Shared> c;
      c = b;
      EXPECT_EQ(obj->refCount(), 3);
    }
    EXPECT_EQ(obj->refCount(), 1);
    EXPECT_EQ(deaths, 0);
  }
  EXPECT_EQ(deaths, 1);
}

TEST(QlinkRcVar, HoldersCopiedAndDroppedOnManyThreadsDestroyOnce) {
  int smart_deaths = 0;
  int rc_deaths = 0;
  {
    const nub::SmartPtr<Counted> smart(new Counted(&smart_deaths));
    const nub::RcVar<Shared> rc(new Shared(&rc_deaths));
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
      threads.emplace_back([&] {
        for (int i = 0; i < 20000; ++i) {
          nub::SmartPtr<Counted> s(smart);
          nub::RcVar<Shared> r(rc);
        }
      });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(smart_deaths, 0);
    EXPECT_EQ(rc_deaths, 0);
    EXPECT_EQ(rc->refCount(), 1);
  }
  EXPECT_EQ(smart_deaths, 1);
  EXPECT_EQ(rc_deaths, 1);
}

TEST(QlinkQueue, PopBlocksUntilAPushAndANullWakesIt) {
  nub::Queue<int> queue;
  int item = 3;
  std::atomic<int> popped{0};
  std::atomic<bool> started{false};
  int* first = nullptr;
  int* second = &item;
  std::thread consumer([&] {
    started = true;
    queue.pop(first);
    popped = 1;
    queue.pop(second);
    popped = 2;
  });
  ASSERT_TRUE(testsupport::WaitFor([&] { return started.load(); }));
  EXPECT_EQ(popped.load(), 0);
  queue.push(&item);
  ASSERT_TRUE(testsupport::WaitFor([&] { return popped.load() == 1; }));
  EXPECT_EQ(first, &item);
  queue.push(nullptr);
  consumer.join();
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(queue.size(), 0u);
  queue.push(&item);
  EXPECT_EQ(queue.size(), 1u);
}

TEST(QlinkArgs, HoldsNamedValuesOfAnyType) {
  nub::Args args;
  args.setArg<int>("port", 8080);
  args.setArg<std::string>("host", "127.0.0.1");
  EXPECT_EQ(args.getArg<int>("port"), 8080);
  EXPECT_EQ(args.getArg<std::string>("host"), "127.0.0.1");
  args.setArg<std::string>("port", "later");
  EXPECT_EQ(args.getArg<std::string>("port"), "later");
  try {
    args.getArg<int>("missing");
    FAIL() << "no exception";
  } catch (const char* text) {
    EXPECT_STREQ(text, "not found arg");
  }
}

TEST(QlinkThreadLocal, EachThreadSeesOnlyItsOwnValue) {
  int mine = 1;
  int theirs = 2;
  nub::SingletonThreadLocal<int>::set(&mine);
  int* seen_before = &theirs;
  int* seen_after = nullptr;
  std::thread([&] {
    seen_before = nub::SingletonThreadLocal<int>::get();
    nub::SingletonThreadLocal<int>::set(&theirs);
    seen_after = nub::SingletonThreadLocal<int>::get();
  }).join();
  EXPECT_EQ(seen_before, nullptr);
  EXPECT_EQ(seen_after, &theirs);
  EXPECT_EQ(nub::SingletonThreadLocal<int>::get(), &mine);
}

}  // namespace
