#include "common/Secret.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using common::Secret;

// A store that looks at the bytes handed back before it frees them: every
// release is recorded with whether the bytes were wiped, and what they were.
class WatchingStore final : public common::SecretStore {
 public:
  struct Release {
    size_t size;
    bool wiped;
  };

  ~WatchingStore() override { EXPECT_EQ(live_, 0) << "a Secret leaked its bytes"; }

  uint8_t* allocate(size_t size) override {
    ++live_;
    return new uint8_t[size];
  }
  void release(uint8_t* data, size_t size) noexcept override {
    const bool wiped = std::all_of(data, data + size, [](uint8_t b) { return b == 0; });
    releases.push_back({size, wiped});
    --live_;
    delete[] data;
  }

  bool allReleasesWiped() const {
    return std::all_of(releases.begin(), releases.end(), [](const Release& r) { return r.wiped; });
  }

  std::vector<Release> releases;

 private:
  int live_ = 0;
};

TEST(Secret, PrintsOnlyAFixedMask) {
  for (const std::string& bytes : {std::string(), std::string("p"), std::string("correct horse battery staple"), std::string(300, 'k')}) {
    const Secret secret(bytes);
    std::ostringstream out;
    out << secret;
    EXPECT_EQ(out.str(), "********");
    EXPECT_EQ(secret.masked(), "********");
    if (!bytes.empty()) {
      EXPECT_EQ(out.str().find(bytes), std::string::npos);
    }
  }
}

TEST(Secret, RevealGivesTheBytes) {
  const std::string bytes("k\0ey", 4);
  const Secret secret(bytes);
  EXPECT_EQ(secret.revealText(), bytes);
  ASSERT_EQ(secret.reveal().size(), 4u);
  EXPECT_EQ(secret.reveal()[3], 'y');
}

TEST(Secret, IsWipedWheneverItsBytesGo) {
  WatchingStore store;
  struct Case {
    const char* name;
    void (*run)(WatchingStore&);
    size_t releases;
  } cases[] = {
      {"destroyed", [](WatchingStore& s) { Secret a("passw0rd", s); }, 1},
      {"cleared",
       [](WatchingStore& s) {
         Secret a("passw0rd", s);
         a.clear();
         EXPECT_TRUE(a.empty());
         EXPECT_EQ(s.releases.size(), 1u) << "clear() releases at once";
       },
       1},
      {"copy-assigned over",
       [](WatchingStore& s) {
         Secret a("old secret", s);
         const Secret b("new one", s);
         a = b;
         EXPECT_EQ(s.releases.size(), 1u) << "the old bytes go at the assignment";
         EXPECT_EQ(a.revealText(), "new one");
       },
       3},
      {"move-assigned over",
       [](WatchingStore& s) {
         Secret a("old secret", s);
         Secret b("new one", s);
         a = std::move(b);
         EXPECT_EQ(s.releases.size(), 1u);
         EXPECT_TRUE(b.empty());  // NOLINT(bugprone-use-after-move): the moved-from state is defined
         EXPECT_EQ(a.revealText(), "new one");
       },
       2},
      {"moved from",
       [](WatchingStore& s) {
         Secret a("passw0rd", s);
         Secret b(std::move(a));
         EXPECT_TRUE(a.empty());  // NOLINT(bugprone-use-after-move)
         EXPECT_EQ(s.releases.size(), 0u) << "a move hands the bytes over without a copy";
         EXPECT_EQ(b.revealText(), "passw0rd");
       },
       1},
      {"copied, both go",
       [](WatchingStore& s) {
         Secret a("passw0rd", s);
         Secret b(a);
         EXPECT_EQ(a, b);
       },
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.releases.clear();
    c.run(store);
    EXPECT_EQ(store.releases.size(), c.releases);
    EXPECT_TRUE(store.allReleasesWiped());
    for (const auto& r : store.releases) EXPECT_GT(r.size, 0u);
  }
}

TEST(Secret, TakeFromEmptiesTheSourceString) {
  std::string typed = "a password long enough to live on the heap";
  const std::string copy = typed;
  const Secret secret = Secret::takeFrom(typed);
  EXPECT_TRUE(typed.empty());
  EXPECT_EQ(secret.revealText(), copy);
}

TEST(Secret, SecureWipeZeroes) {
  uint8_t bytes[5] = {1, 2, 3, 4, 5};
  common::secureWipe(bytes + 1, 3);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes[1], 0);
  EXPECT_EQ(bytes[3], 0);
  EXPECT_EQ(bytes[4], 5);
}

TEST(Secret, ComparesEqualOrUnequal) {
  struct Case {
    std::string a, b;
    bool equal;
  } cases[] = {
      {"secret", "secret", true},
      {"", "", true},
      {"secret", "secreT", false},
      {"Secret", "secret", false},
      {"secret", "secret!", false},  // a prefix is not equal
      {"secret!", "secret", false},
      {"", "x", false},
      {std::string("a\0b", 3), std::string("a\0c", 3), false},  // past an embedded NUL
      {std::string("a\0", 2), "a", false},                      // a trailing NUL counts
      {std::string("a\0b", 3), std::string("a\0b", 3), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.a) + " vs " + testing::PrintToString(c.b));
    const Secret a(c.a), b(c.b);
    EXPECT_EQ(a == b, c.equal);
    EXPECT_EQ(a != b, !c.equal);
    EXPECT_EQ(a.equals(c.b), c.equal);
    EXPECT_EQ(b.equals(c.a), c.equal);
  }
  EXPECT_EQ(Secret(), Secret(""));
}

}  // namespace
