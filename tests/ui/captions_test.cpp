// Every window of the program, opened on a DVV read in through the import
// window, shows every caption whole: each label, button, check box and option
// button holds its text in its own rectangle, with its own font and word wrap.
#include "UiFixture.h"

#include "common/Frm_bara_progres.h"
#include "editing/Cautare.h"
#include "editing/Frm_CautareTabele.h"
#include "editing/Frm_Pagini_Prima.h"
#include "editing/Frm_Pagini_Restul.h"
#include "editing/Frm_Pozitionare_Sume.h"
#include "editing/Frm_Recalculare_Sume.h"
#include "platform/DataGrid.h"
#include "platform/ProgramFolder.h"
#include "printing/Frm_selectie_tiparire.h"
#include "printing/Frm_Setare_Margini.h"
#include "shell/FRM_About.h"
#include "shell/Frm_Pornire.h"
#include "shell/Frm_Setari_Implicite.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <string>
#include <vector>

namespace {

// What a caption needs beyond its room, told as "window/control: text".
struct Captions {
    // Misfits are gathered here instead of failing on the spot, so one run reports them all. A
    // window measured twice can enter the same caption twice.
    std::vector<std::string> cut;
    int checked = 0;

    // The arg() calls bind to the last literal before the pieces are joined, so a caption that
    // itself contains "%1" is left as it is. An entry reads like: window/control: "Text" needs
    // 80x13, has 72x13.
    void note(const QWidget *w, const QString &text, QSize need, QSize room)
    {
        cut.push_back((w->window()->objectName() + QLatin1Char('/') + w->objectName() + QStringLiteral(": \"")
                       + text + QStringLiteral("\" needs %1x%2, has %3x%4")
                                    .arg(need.width())
                                    .arg(need.height())
                                    .arg(room.width())
                                    .arg(room.height()))
                          .toStdString());
    }

    void label(QLabel *l)
    {
        // Labels without text or with a picture are neither measured nor counted in checked.
        if (l->text().isEmpty() || !l->pixmap().isNull())
            return;
        ++checked;
        // contentsRect() leaves out the frame but not the label's margin, which comes off each
        // side below: 100x20 with a margin of 2 leaves 96x16.
        QRect room = l->contentsRect();
        const int m = l->margin();
        room.adjust(m, m, -m, -m);
        // With word wrap, a caption that is too long shows up as excess height; without it, as
        // excess width. A single word wider than the room fails on width either way.
        const int flags = int(l->alignment()) | (l->wordWrap() ? int(Qt::TextWordWrap) : 0);
        const QRect need = QFontMetrics(l->font()).boundingRect(room, flags, l->text());
        if (need.width() > room.width() || need.height() > room.height())
            note(l, l->text(), need.size(), room.size());
    }

    void button(QAbstractButton *b)
    {
        if (b->text().isEmpty())
            return;
        ++checked;
        QStyleOptionButton option;
        // initFrom() takes over only what every widget has, such as rectangle and state; text and
        // icon have to be set by hand.
        option.initFrom(b);
        option.text = b->text();
        option.icon = b->icon();
        option.iconSize = b->iconSize();
        const QFontMetrics fm(b->font());
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<QCheckBox *>(b))
            contents = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<QRadioButton *>(b))
            contents = QStyle::SE_RadioButtonContents;
        QRect room = b->style()->subElementRect(contents, &option, b);
        if (contents == QStyle::SE_PushButtonContents) {
            // The frame is drawn inside the contents' edge; the picture stands
            // beside the caption with the style's gap of 4 pixels.
            const int frame = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, b);
            room.adjust(frame, frame, -frame, -frame);
            // With a 16 pixel icon, a room 100 wide leaves 80 for the text.
            if (!option.icon.isNull())
                room.setWidth(room.width() - option.iconSize.width() - 4);
        }
        // An option button that wraps its caption says so.
        const bool wraps = b->property("wordWrap").toBool();
        // A button without a "wordWrap" property yields an invalid variant, which reads as false,
        // so its caption is measured as a single line.
        const QRect need = wraps ? fm.boundingRect(room, Qt::AlignLeft | Qt::TextWordWrap, b->text())
                                 : QRect(0, 0, fm.horizontalAdvance(b->text()), fm.height());
        if (need.width() > room.width() || need.height() > room.height())
            note(b, b->text(), need.size(), room.size());
    }

    void window(QWidget *w)
    {
        // A fatal assertion returns from this method only: the null window is recorded as a
        // failure and the caller goes on with the next one.
        ASSERT_NE(w, nullptr);
        // A style sheet's font may arrive only with polishing, which a window not yet shown may
        // still lack; measuring earlier could use the wrong font.
        w->ensurePolished();
        // The search goes through all levels of children and includes hidden ones, so a caption
        // need not be visible to be measured.
        for (QLabel *l : w->findChildren<QLabel *>()) {
            l->ensurePolished();
            label(l);
        }
        for (QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
            b->ensurePolished();
            button(b);
        }
    }
};

template <class T>
T *show()
{
    T *w = platform::Forms::get<T>();
    w->showModeless();
    return w;
}

class EveryWindow : public uitest::UiTest, public ::testing::WithParamInterface<char> {
protected:
    void SetUp() override { start(QLatin1Char(GetParam())); }
};

} // namespace

TEST_P(EveryWindow, ShowsEveryCaptionWhole)
{
    // The forms' font is the installed family of the design's widths.
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), "FreeSans");
    // 8.25 has an exact binary form, so comparing for equality is sound here.
    EXPECT_EQ(QApplication::font().pointSizeF(), 8.25);

    Captions captions;
    captions.window(platform::Forms::get<Frm_Pornire>());
    captions.window(main);

    Frm_DVV_Creeaza *import = importa();
    ASSERT_NE(import, nullptr);
    captions.window(import);
    Frm_bara_progres *bara = Frm_bara_progres::Arata();
    // Empty labels are skipped, so the bar is given a text before it is measured.
    bara->Pas(QStringLiteral("Se citesc datele .......... 123"), 40);
    captions.window(bara);
    Frm_bara_progres::Inchide();

    captions.window(show<Frm_Recalculare_Sume>());
    captions.window(show<Frm_Pagini_Prima>());
    captions.window(show<Frm_Pagini_Restul>());
    captions.window(show<Frm_Setari_Implicite>());
    captions.window(show<FRM_About>());

    auto *pozitii = show<Frm_Pozitionare_Sume>();
    captions.window(pozitii);
    // The search parameters are shared state and are filled in before the search window is opened.
    // The target grid belongs to pozitii, which therefore stays open meanwhile.
    Param_Cautare.Sir_Conexiune = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=True;Data Source=")
                                  + platform::ProgramFolder::file(QStringLiteral("System\\DataBase\\Pozitionare.mdb"));
    Param_Cautare.Sql_Cautare = QStringLiteral("SELECT [ID_DVV], [Pozitie_DVV] FROM DVV");
    Param_Cautare.Text_Cautat.clear();
    Param_Cautare.Grid_Tinta = pozitii->GridPozitionare;
    Param_Cautare.Nr_Coloane = 1;
    auto *cautare = show<Frm_CautareTabele>();
    captions.window(cautare);
    // The search status, as it reads while the user types.
    QTest::keyClick(cautare->GridCautare, '1');
    captions.window(cautare);
    platform::Forms::unload(cautare);

    Document_Margini = QStringLiteral("DVV");
    captions.window(show<Frm_Setare_Margini>());
    for (const char *scope : {"PAG_1", "PAG_RESTUL", "TOT", "ALTCEVA"}) {
        Selectie_Tiparire = QString::fromLatin1(scope);
        captions.window(show<Frm_selectie_tiparire>());
        // Unloading ends each pass, so that the next scope does not meet the window opened for the
        // previous one.
        platform::Forms::unload<Frm_selectie_tiparire>();
    }

    // Guards against an empty pass: with nothing measured, cut would be empty too. The total
    // counts the search window twice and the print selection four times.
    EXPECT_GT(captions.checked, 150);
    for (const std::string &c : captions.cut)
        ADD_FAILURE() << c;
}

INSTANTIATE_TEST_SUITE_P(Separators, EveryWindow, ::testing::Values('.', ','),
                         [](const ::testing::TestParamInfo<char> &info) {
                             // Test names allow only letters, digits and underscores, so the
                             // separators themselves cannot serve as names.
                             return std::string(info.param == '.' ? "Point" : "Comma");
                         });
