/*
 * Checks the random, list-filling and printing helpers of Extensions by drawing many samples and
 * comparing the outcomes with what is possible. Sets collect the distinct results, so one equality
 * shows both that nothing forbidden appeared and that nothing allowed was missed. Counts are held
 * to wide bands, since a sample only approximates its probability. The fixture's world lives as
 * long as one test and also holds the log that the printing test reads.
 */
#include "kit/Extensions.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace {

class ExtensionsRandom : public ::testing::Test {
protected:
    TestWorld w{7};
    static constexpr int kDraws = 4000;
};

// The upper bound is exclusive, so 0..5 draws 0 to 4. An exclusion outside the drawable values
// changes nothing, and one inside it removes just that value.
TEST_F(ExtensionsRandom, RandomRangeWithoutNeverGivesTheExclusion) {
    struct Case {
        int min, max, exclusion;
        std::set<int> values;
    };
    const Case cases[] = {
        {0, 5, 2, {0, 1, 3, 4}},    {0, 5, 0, {1, 2, 3, 4}}, {0, 5, 4, {0, 1, 2, 3}},
        {0, 5, 5, {0, 1, 2, 3, 4}}, // the top is never drawn, so nothing is taken out
        {0, 5, 9, {0, 1, 2, 3, 4}}, {-3, 0, -2, {-3, -1}},
    };
    for (const Case& c : cases) {
        std::map<int, int> seen;
        for (int i = 0; i < kDraws; ++i)
            ++seen[Extensions::RandomRangeWithout(c.min, c.max, c.exclusion)];
        std::set<int> got;
        for (auto& [value, n] : seen)
            got.insert(value);
        EXPECT_EQ(got, c.values) << c.min << ".." << c.max << " without " << c.exclusion;
        // The floor is half of an even share: with four values left, 4000 / 4 / 2 = 500, so a
        // value must turn up more than 500 times out of an expected 1000.
        for (auto& [value, n] : seen)
            EXPECT_GT(n, kDraws / int(c.values.size()) / 2) << "roughly uniform: " << value;
    }
}

TEST_F(ExtensionsRandom, RandomBoolAndSignFollowTheClampedProbability) {
    struct Case {
        float probability;
        double lo, hi; // share of true / -1
    };
    // Probabilities outside 0..1 act like the nearest bound: -1 must never hit and 3 must hit on
    // all 4000 draws. In between, 0.5 allows 1800 to 2200 hits.
    const Case cases[] = {{0.5f, 0.45, 0.55}, {0.2f, 0.16, 0.24}, {0, 0, 0},
                          {-1, 0, 0},         {1.0f, 1, 1},       {3, 1, 1}};
    for (const Case& c : cases) {
        int trues = 0, negatives = 0;
        for (int i = 0; i < kDraws; ++i) {
            trues += Extensions::RandomBool(c.probability);
            // For signs, the probability is that of -1, which is why negatives share the band used
            // for trues.
            int s = Extensions::RandomSign(c.probability);
            ASSERT_TRUE(s == 1 || s == -1);
            negatives += s < 0;
        }
        EXPECT_GE(trues, c.lo * kDraws) << c.probability;
        EXPECT_LE(trues, c.hi * kDraws) << c.probability;
        EXPECT_GE(negatives, c.lo * kDraws) << c.probability;
        EXPECT_LE(negatives, c.hi * kDraws) << c.probability;
    }
}

TEST_F(ExtensionsRandom, RandomColorIsOpaqueWithChannelsInRange) {
    // Both start at the opposite end of the range, so the first channel read replaces them. The
    // three channels are pooled, giving 1500 samples for the spread check below.
    float lo = 1, hi = 0;
    for (int i = 0; i < 500; ++i) {
        Color c = Extensions::RandomColor();
        EXPECT_EQ(c.a, 1.0f);
        for (float ch : {c.r, c.g, c.b}) {
            ASSERT_GE(ch, 0.0f);
            ASSERT_LE(ch, 1.0f);
            lo = std::min(lo, ch);
            hi = std::max(hi, ch);
        }
    }
    EXPECT_LT(lo, 0.05f);
    EXPECT_GT(hi, 0.95f);
}

TEST_F(ExtensionsRandom, ListPicksStayInsideTheList) {
    std::vector<int> empty;
    EXPECT_EQ(Extensions::GetRandomIndex(empty), -1);
    EXPECT_EQ(Extensions::GetRandomIndexWithout(empty, 0), -1);
    EXPECT_EQ(Extensions::GetRandom(empty), 0) << "a default value for an empty list";

    std::vector<int> one{42};
    EXPECT_EQ(Extensions::GetRandomIndexWithout(one, 0), -1) << "no index left";
    // Without the second argument no index is excluded, so the only element remains available.
    EXPECT_EQ(Extensions::GetRandomIndexWithout(one), 0);

    std::vector<int> list{10, 20, 30, 40};
    std::set<int> indices, values, without;
    for (int i = 0; i < 500; ++i) {
        indices.insert(Extensions::GetRandomIndex(list));
        values.insert(Extensions::GetRandom(list));
        // The exclusion is an index, not a value: 1 takes out the element 20.
        without.insert(Extensions::GetRandomIndexWithout(list, 1));
    }
    EXPECT_EQ(indices, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(values, (std::set<int>{10, 20, 30, 40}));
    EXPECT_EQ(without, (std::set<int>{0, 2, 3}));
}

TEST_F(ExtensionsRandom, ShuffleKeepsTheElementsAndReachesEveryOrder) {
    std::set<std::vector<int>> orders;
    for (int i = 0; i < 600; ++i) {
        // Starting from the same order on each pass means that variety can come only from the
        // shuffle. With 3! = 6 orders, 600 passes give about 100 of each.
        std::vector<int> v{1, 2, 3};
        Extensions::Shuffle(v);
        orders.insert(v);
        std::vector<int> sorted = v;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3}));
    }
    EXPECT_EQ(orders.size(), 6u);
    std::vector<int> none;
    Extensions::Shuffle(none);
    EXPECT_TRUE(none.empty());
}

TEST_F(ExtensionsRandom, PopulateAndPrint) {
    std::vector<int> v(3, 0);
    // Populate overwrites the elements that exist and leaves the size at 3.
    Extensions::Populate(v, 7);
    EXPECT_EQ(v, (std::vector<int>{7, 7, 7}));
    Extensions::Print(std::vector<std::string>{"a", "b"});
    EXPECT_TRUE(w.LogContains(LogLevel::Info, "[a, b]"));
    Extensions::Print(std::vector<int>{});
    EXPECT_TRUE(w.LogContains(LogLevel::Info, "[]"));
}

} // namespace
