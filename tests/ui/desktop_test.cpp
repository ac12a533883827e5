// What a desktop user meets on the road through the program: Enter presses the
// button that has the focus.
#include "UiFixture.h"

#include "editing/Frm_Pagini_Prima.h"

namespace {

using uitest::activate;

using Desktop = uitest::UiTest;

} // namespace

TEST_F(Desktop, AfterAnImportEnterOpensTheDvv)
{
    Frm_DVV_Creeaza *w = importa();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(activate(w));
    ASSERT_EQ(QApplication::focusWidget(), w->Cmd_DVV);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    auto *first = platform::Forms::find<Frm_Pagini_Prima>();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(w->isVisible());   // the import window stays beneath it
}
