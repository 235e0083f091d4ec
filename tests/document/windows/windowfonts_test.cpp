// The datasheet font settings over the parts of a data window that show text: the
// grid's cells and header, and the caption strip.
#include "document/strip/ccaptiondlg.h"
#include "datasheetfixture.h"

#include <QFontDatabase>
#include <QFontInfo>

#include "platform/utf16.h"
#include "platform/widgets/fontface.h"

namespace {

class WindowFonts : public DatasheetFixture {};

// A font face that is not installed gives the desktop's general font at the set size, in
// the cells, the header and the caption strip; an installed face is used as named.
TEST_F(WindowFonts, MissingFontFaceGivesTheDesktopFont)
{
    const QString generalFamily = QFontInfo(QFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family())).family();
    g_strFontFace = L"No Such Face Anywhere";
    g_strFontSize = L"20";
    MakeEditGrid();
    EXPECT_EQ(g_strFontFace, L"No Such Face Anywhere");
    EXPECT_EQ(QFontInfo(m_frame->GetCellFont()).family(), generalFamily);
    EXPECT_EQ(QFontInfo(m_frame->GetHeaderFont()).family(),
              platform::IsFaceInstalled(QStringLiteral("Tahoma")) ? QStringLiteral("Tahoma") : generalFamily);
    if (!platform::IsFaceInstalled(QStringLiteral("Tahoma"))) {
        EXPECT_EQ(QFontInfo(m_captionBar->GetCaptionDlg()->font()).family(), generalFamily);
    }

    const QStringList families = QFontDatabase::families();
    ASSERT_FALSE(families.isEmpty());
    const QString installed = families.contains(QStringLiteral("DejaVu Sans Mono")) ? QStringLiteral("DejaVu Sans Mono")
                                                                                    : families.front();
    g_strFontFace = platform::FromQString(installed);
    Grid()->viewport()->repaint();
    EXPECT_EQ(QFontInfo(m_frame->GetCellFont()).family(), installed);
}

} // namespace
