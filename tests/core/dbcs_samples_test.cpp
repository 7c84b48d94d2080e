#include <gtest/gtest.h>

#include <set>

#include "dbcs_samples.h"
#include "hex_support.h"

// The sample texts hold characters of every ASCII second byte the code page
// has (949 has none for 0x40, 0x5B-0x60 and 0x7B-0x7E), each also followed by
// every follower, and each character is whole (its lead byte starts it).
TEST(DbcsSamples, CoverEveryAsciiSecondByteOfEachCodePage) {
    for (int cp : DbcsCodePages()) {
        SCOPED_TRACE(cp);
        std::set<int> seconds;
        for (const std::string& c : DbcsCharacters(cp)) {
            ASSERT_EQ(c.size(), 2u);
            EXPECT_TRUE(IsDbcsLeadByte(cp, (unsigned char)c[0])) << Hex(c);
            seconds.insert((unsigned char)c[1]);
        }
        for (int b = 0x40; b <= 0x7E; ++b) {
            bool korean_gap = cp == 949 && (b == 0x40 || (b >= 0x5B && b <= 0x60) || b >= 0x7B);
            EXPECT_EQ(seconds.count(b) == 1, !korean_gap) << std::hex << b;
        }
        const std::vector<std::string> samples = DbcsSamples(cp);
        for (const std::string& f : DbcsFollowers()) {
            if (f.empty()) continue;
            bool found = false;
            for (const std::string& s : samples) found = found || s.find(f) != std::string::npos;
            EXPECT_TRUE(found) << Hex(f);
        }
    }
    EXPECT_TRUE(DbcsSamples(1252).empty());
}
