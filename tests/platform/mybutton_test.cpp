/*
 * Checks that a button's caption also serves as its text and accessible name, that the two tooltip
 * parts are joined into one rich text, and that mouse and keyboard both click it.
 */
#include "platform/MyButton.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

TEST(MyButton, CarriesCaptionNameAndATwoPartToolTip)
{
    platform::MyButton b("CmdDVV");
    b.setCaption("DVV - Citeste fisier TXT");
    b.setToolTipTitle("DVV");
    b.setToolTipText("Citeste fisierul TXT si creaza DVV-ul");
    EXPECT_EQ(b.objectName(), "CmdDVV");
    EXPECT_EQ(b.caption(), "DVV - Citeste fisier TXT");
    EXPECT_EQ(b.text(), "DVV - Citeste fisier TXT");
    EXPECT_EQ(b.toolTipTitle(), "DVV");
    EXPECT_EQ(b.toolTipText(), "Citeste fisierul TXT si creaza DVV-ul");
    // Only fragments are compared, which leaves the markup around the title and text free to
    // change.
    EXPECT_TRUE(b.toolTip().contains("<b>DVV</b>"));
    EXPECT_TRUE(b.toolTip().contains("Citeste fisierul TXT si creaza DVV-ul"));
    EXPECT_EQ(b.accessibleName(), "DVV - Citeste fisier TXT");
}

TEST(MyButton, TooltipTextIsNotMarkup)
{
    platform::MyButton b("CmdPDF");
    b.setToolTipTitle("PDF <1>");
    b.setToolTipText("a & b");
    // Title and text are escaped separately before being joined, so "<1>" shows literally instead
    // of being read as a tag.
    EXPECT_TRUE(b.toolTip().contains("PDF &lt;1&gt;"));
    EXPECT_TRUE(b.toolTip().contains("a &amp; b"));
}

TEST(MyButton, ClickAndSpaceBarPressIt)
{
    platform::MyButton b("cmdOK");
    b.setCaption("OK");
    b.resize(89, 33);
    b.show();
    QSignalSpy clicked(&b, &QPushButton::clicked);
    QTest::mouseClick(&b, Qt::LeftButton);
    b.setFocus();
    QTest::keyClick(&b, Qt::Key_Space);
    // One click from the mouse and one from the space bar.
    EXPECT_EQ(clicked.count(), 2);
}
