#pragma once
// The program's windows and their one collection. Every window class has at most
// one instance: the first use creates it and runs its load handler, unloading runs
// its unload handler and destroys it, and the next use creates a fresh one. The
// collection keeps the windows in the order in which they were loaded, because
// closing "every other window" visits them in that order.
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

class QEventLoop;
class QIcon;
class QLabel;
class QMenuBar;

namespace platform {

class Form : public QWidget {
    Q_OBJECT
public:
    // name: the window's own name (its objectName), e.g. "Frm_Meniu_Principal".
    explicit Form(const QString &name, QWidget *parent = nullptr);
    ~Form() override;

    QString name() const { return objectName(); }

    // The caption as the program set it (line breaks kept); the title bar shows
    // CR/LF as blanks, since a title bar has one line.
    void setCaption(const QString &caption);
    QString caption() const { return caption_; }
    void setIcon(const QIcon &icon);

    // Shows the window without waiting; a window already on the screen is
    // brought forward (and restored when minimised). An unloaded window, or any
    // window after the program has ended, is not shown.
    void showModeless();
    // Shows the window modal and returns when it is hidden or unloaded (or the
    // program ends); the other windows do not respond meanwhile.
    void showModal();
    bool isShownModal() const { return modalLoop_ != nullptr; }

    // The window whose unloading ends the program.
    void setMainForm(bool main) { mainForm_ = main; }
    bool isMainForm() const { return mainForm_; }

    // The window's menu bar, made on first call. From then on the controls live
    // on client(), below the menu bar (controls made before are moved there with
    // their positions kept).
    QMenuBar *menuBar();
    bool hasMenuBar() const { return menuBar_ != nullptr; }
    // Where controls go and what twips positions are measured from: the window
    // itself, or the area below the menu bar.
    QWidget *client() { return client_ ? client_ : this; }
    // Resizes the window so that its client area has this size (in twips).
    void setClientSizeTwips(int width, int height);

protected:
    // Runs once, on first use, after the window has joined the collection.
    virtual void onLoad() {}
    // Asked before unloading; false keeps the window loaded. Not asked when the
    // program is ending.
    virtual bool onQueryUnload() { return true; }
    // Runs as the window unloads, before it is destroyed.
    virtual void onUnload() {}

    // Enter presses the push button that has the focus, as Space does.
    void keyPressEvent(QKeyEvent *event) override;
    // The close box unloads the window through the collection.
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    friend struct FormsAccess;
    QString caption_;
    bool mainForm_ = false;
    bool unloading_ = false;
    QMenuBar *menuBar_ = nullptr;
    QWidget *client_ = nullptr;
    QEventLoop *modalLoop_ = nullptr;
};

namespace Forms {

namespace detail {
Form *findByType(std::type_index type);
void load(Form *form, std::type_index type);
} // namespace detail

// The one instance of T, created and loaded on first use. T is default-
// constructible and gives its name to Form's constructor.
template <class T>
T *get()
{
    static_assert(std::is_base_of_v<Form, T>, "a window derives from platform::Form");
    if (Form *existing = detail::findByType(std::type_index(typeid(T))))
        return static_cast<T *>(existing);
    T *form = new T();
    detail::load(form, std::type_index(typeid(T)));
    return form;
}

// The loaded instance of T, or nullptr; never loads.
template <class T>
T *find()
{
    return static_cast<T *>(detail::findByType(std::type_index(typeid(T))));
}

// Lookups by name compare without regard to case.
Form *find(const QString &name);
bool isLoaded(const QString &name);
template <class T>
bool isLoaded() { return find<T>() != nullptr; }

// The loaded windows, in loading order.
QList<Form *> loaded();

// Runs the window's query-unload and unload handlers, takes it out of the
// collection and hides it; the object itself is deleted when control returns to
// the event loop (a window may unload itself from its own click handler). A later
// get<T>() creates a new instance at once. Returns false when the window was not
// loaded, refused, or the program has already ended. Unloading the main window
// ends the program.
bool unload(Form *form);
bool unload(const QString &name);
template <class T>
bool unload() { return find<T>() ? unload(find<T>()) : false; }

// True once the main window has unloaded; from then on no unload handler runs.
bool programEnded();
// Called once when the program ends (default: QCoreApplication::exit(0)).
// Returns the previous handler.
std::function<void()> setProgramEndHandler(std::function<void()> handler);

// Destroys every window, loaded or unloaded, without running any handler; for
// the end of main() after the event loop has returned.
void destroyAll();
// Tests: destroyAll(), then clear the ended flag and restore the default end handler.
void resetForTests();
// Deletes the windows that were unloaded and wait for deletion. Tests use it to
// observe the destruction; it must not run inside a handler of such a window.
void destroyUnloaded();

} // namespace Forms

// Gives a control its name and returns it: auto *ok = named(new QPushButton(w), "cmdOK");
template <class W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The accessible name of an input box, list or grid, from its visible label or
// caption (access-key "&" and line breaks removed); the label becomes its buddy.
void setAccessibleFromLabel(QWidget *control, QLabel *label);
void setAccessibleFromText(QWidget *control, const QString &labelText);
QString accessibleTextOf(const QString &labelText);

// One pass over the pending events, as the platform's DoEvents.
void doEvents();
// One pass that paints and lays out but takes no user input: a window just shown
// gets onto the screen without letting a click start something else.
void processEventsExcludingInput();

} // namespace platform
