/*
 * Checks the image table. It looks at the count, the names at fixed indices, unique names that
 * Find returns to their own index, and a non-empty image for every index. The images in use must
 * be square at their stated size, with opaque, transparent and partially transparent pixels all
 * present.
 */
#include "lexquill/Images.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

TEST(Images, HoldsTheNamedListInOrder) {
    ASSERT_EQ(Images::GetCount(), 103);
    EXPECT_STREQ(Images::GetName(0), "control16");
    EXPECT_STREQ(Images::GetName(6), "icon64");
    EXPECT_STREQ(Images::GetName(7), "icon");
    EXPECT_STREQ(Images::GetName(23), "arrowsright_24");
    EXPECT_STREQ(Images::GetName(26), "searchopen_24");
    EXPECT_STREQ(Images::GetName(97), "search");
    EXPECT_STREQ(Images::GetName(102), "insert_table_row");
    std::set<std::string> names;
    for (int i = 0; i < Images::GetCount(); i++) {
        names.insert(Images::GetName(i));
        EXPECT_EQ(Images::Find(Images::GetName(i)), i);
        EXPECT_FALSE(Images::Get(i).IsEmpty()) << Images::GetName(i);
    }
    EXPECT_EQ(names.size(), 103u) << "names are unique";
    EXPECT_EQ(Images::Find("nothing"), -1);
    // Index 103 is one past the last entry, and it gives an empty image instead of failing.
    EXPECT_TRUE(Images::Get(103).IsEmpty());
}

TEST(Images, PicturesInUseHaveTheirSizesAndContent) {
    struct UsedImage {
        const ui::Image& image;
        int size;
    };
    const UsedImage used[] = {
        {Images::icon64(), 64},         {Images::icon(), 128},  {Images::searchopen_24(), 24},
        {Images::arrowsright_24(), 24}, {Images::search(), 24},
    };
    for (const UsedImage& u : used) {
        EXPECT_EQ(u.image.cx, u.size);
        EXPECT_EQ(u.image.cy, u.size);
        // Stops this case before the pixel loop unless there are exactly size squared pixels, for
        // example 24 * 24 = 576.
        ASSERT_EQ(u.image.pixels.size(), (size_t)(u.size * u.size));
        int opaque = 0, transparent = 0, partial = 0;
        for (uint32_t p : u.image.pixels) {
            // The top byte of each 32-bit pixel is taken as its alpha.
            uint32_t a = p >> 24;
            a == 255 ? ++opaque : a == 0 ? ++transparent : ++partial;
        }
        // Drawn on a transparent ground, with smoothed edges.
        EXPECT_GT(opaque, 0);
        EXPECT_GT(transparent, 0);
        EXPECT_GT(partial, 0);
    }
}

}  // namespace
