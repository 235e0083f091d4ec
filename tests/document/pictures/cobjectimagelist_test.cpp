// The object pictures of the workspace tree and the diagram's key, by index.
#include "document/pictures/cobjectimagelist.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <vector>

// The strip holds nine pictures: seven drawn, each its own, and two empty places.
TEST(ObjectImageList, NinePicturesByIndex)
{
    const CObjectImageList images;
    ASSERT_EQ(images.GetImageCount(), OBJECT_IMAGE_COUNT);
    const QImage blank = images.GetBlankIcon().pixmap(OBJECT_IMAGE_SIZE).toImage();
    std::vector<QImage> drawn;
    for (int i = 0; i < OBJECT_IMAGE_COUNT; ++i) {
        const QImage picture = images.GetIcon(i).pixmap(OBJECT_IMAGE_SIZE).toImage();
        EXPECT_EQ(picture.size(), QSize(16, 16));
        if (i == 1 || i == 5) {
            EXPECT_EQ(picture, blank) << i;
            continue;
        }
        EXPECT_NE(picture, blank) << i;
        for (const QImage& other : drawn)
            EXPECT_NE(picture, other) << i;
        drawn.push_back(picture);
    }
    EXPECT_TRUE(images.GetIcon(-1).isNull());
    EXPECT_TRUE(images.GetIcon(OBJECT_IMAGE_COUNT).isNull());
    // Sharp on a high-density screen: a picture of its own at twice the size.
    EXPECT_EQ(images.GetIcon(OBJECT_IMAGE_TABLE).pixmap(QSize(32, 32)).size(), QSize(32, 32));
}
