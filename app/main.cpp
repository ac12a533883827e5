#include "controls/ControlDialogs.h"
#include "platform/Dialogs.h"
#include "platform/FileSizeLimit.h"
#include "platform/Forms.h"
#include "platform/Screen.h"
#include "shell/Frm_Meniu_Principal.h"
#include "shell/Frm_Pornire.h"
#include "shell/Pornire.h"
#include "translations/Traducere_Qt.h"

#include <QApplication>

#include <algorithm>

int main(int argc, char **argv)
{
    platform::FileSizeLimit::ignoreSignal();
    QApplication app(argc, argv);
    Dialogurile_Qt_In_Romana();
    // The program ends when its main window unloads, not when the splash, the
    // last window for a moment, goes away.
    QApplication::setQuitOnLastWindowClosed(false);
    // Every window was drawn in MS Sans Serif 8.25 pt; its sizes in twips hold
    // their captions only in a font of the same widths.
    platform::Screen::applyFormFont();
    // Every window and box of the program carries its icon, not only those that
    // take the main window's.
    QApplication::setWindowIcon(Frm_Meniu_Principal::Iconita_Program());

    // The controls' own messages ("Maxim", "Minim", ...) reach the user through
    // the same dialogs as the program's, so they keep their exact text and title.
    ControlDialogs::setMessageHook([](QWidget *, const QString &text, const QString &title,
                                      ControlDialogs::Icon icon) {
        platform::Dialogs::msgBox(text, platform::MsgButtons::Ok,
                                  icon == ControlDialogs::Icon::Critical ? platform::MsgIcon::Critical
                                                                         : platform::MsgIcon::None,
                                  title);
    });

    Pornire::Seteaza_Fereastra_Pornire(Incarca_Frm_Pornire);
    if (!Main())
        return 0;   // one of the start-up checks ended the program

    const QList<platform::Form *> windows = platform::Forms::loaded();
    const bool anyShown = std::any_of(windows.begin(), windows.end(),
                                      [](const platform::Form *form) { return form->isVisible(); });
    int rc = 0;
    if (anyShown)
        rc = app.exec();
    platform::Forms::destroyAll();
    return rc;
}
