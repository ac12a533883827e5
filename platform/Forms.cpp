#include "platform/Forms.h"

#include "platform/Screen.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QHideEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace platform {

// Lets the collection call a window's protected handlers.
struct FormsAccess {
    static void load(Form *f) { f->onLoad(); }
    static bool queryUnload(Form *f) { return f->onQueryUnload(); }
    static void unload(Form *f) { f->onUnload(); }
    static bool &unloading(Form *f) { return f->unloading_; }
};

namespace {

struct Entry {
    std::type_index type;
    QPointer<Form> form;
};

struct Registry {
    std::vector<Entry> entries;               // loading order
    std::vector<QPointer<Form>> unloaded;     // waiting for deletion
    bool ended = false;
    std::function<void()> endHandler;
};

Registry &registry()
{
    static Registry r;
    return r;
}

void defaultEndHandler() { QCoreApplication::exit(0); }

void dropDeadEntries()
{
    auto &e = registry().entries;
    e.erase(std::remove_if(e.begin(), e.end(), [](const Entry &x) { return x.form.isNull(); }), e.end());
}

std::vector<Entry>::iterator entryOf(Form *form)
{
    auto &e = registry().entries;
    return std::find_if(e.begin(), e.end(), [form](const Entry &x) { return x.form == form; });
}

QString titleBarText(const QString &caption)
{
    QString t = caption;
    t.replace(QLatin1String("\r\n"), QLatin1String(" "));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

void endProgram()
{
    Registry &r = registry();
    r.ended = true;
    // Nothing of the program stays on the screen, but no other window's unload
    // handler runs: an editor's pending edits are not written on this path.
    for (const Entry &e : r.entries)
        if (e.form)
            e.form->hide();
    if (r.endHandler)
        r.endHandler();
    else
        defaultEndHandler();
}

} // namespace

// ---------------------------------------------------------------- Form

Form::Form(const QString &name, QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(name);
}

Form::~Form()
{
    if (modalLoop_)
        modalLoop_->quit();
}

void Form::setCaption(const QString &caption)
{
    caption_ = caption;
    setWindowTitle(titleBarText(caption));
}

void Form::setIcon(const QIcon &icon) { setWindowIcon(icon); }

void Form::showModeless()
{
    // Once unloaded, or once the program has ended, a window never comes back
    // on the screen, whoever still holds a pointer to it.
    if (unloading_ || Forms::programEnded())
        return;
    if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    const bool wasShown = isVisible();
    show();
    // A window appearing for the first time comes up on top by itself; one
    // already on the screen is brought forward.
    if (wasShown)
        raise();
    activateWindow();
}

void Form::showModal()
{
    if (unloading_ || Forms::programEnded())
        return;
    if (isVisible() && !modalLoop_)
        hide();   // modality can only change while the window is hidden
    setWindowModality(Qt::ApplicationModal);
    showModeless();
    if (isHidden())
        return;   // its own show handling unloaded it

    QEventLoop loop;
    modalLoop_ = &loop;
    QPointer<Form> self(this);
    loop.exec(QEventLoop::DialogExec);
    if (self) {
        self->modalLoop_ = nullptr;
        if (self->isHidden())
            self->setWindowModality(Qt::NonModal);
    }
}

QMenuBar *Form::menuBar()
{
    if (menuBar_)
        return menuBar_;
    client_ = new QWidget(this);
    client_->setObjectName(objectName() + QLatin1String("_client"));
    // Controls already placed move below the menu bar with their positions, so the
    // order in which a window builds its menu and its controls does not matter.
    const QList<QWidget *> existing = findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *w : existing) {
        if (w == client_ || w->isWindow())
            continue;
        const QRect g = w->geometry();
        const bool shown = !w->isHidden();
        w->setParent(client_);
        w->setGeometry(g);
        w->setVisible(shown);
    }
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(QStringLiteral("MenuBar"));
    menuBar_->setNativeMenuBar(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar_);
    layout->addWidget(client_);
    return menuBar_;
}

void Form::setClientSizeTwips(int width, int height)
{
    const int menu = menuBar_ ? menuBar_->sizeHint().height() : 0;
    resize(Screen::twipsToPixels(width), Screen::twipsToPixels(height) + menu);
}

void Form::keyPressEvent(QKeyEvent *event)
{
    // Qt lets Enter press a button only inside a dialog, and our windows are
    // none; a button ignores the key, which comes up to its window here.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        auto *button = qobject_cast<QPushButton *>(focusWidget());
        if (button && button->window() == this && button->isVisible() && button->isEnabled()) {
            button->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void Form::closeEvent(QCloseEvent *event)
{
    if (unloading_ || !Forms::loaded().contains(this)) {
        QWidget::closeEvent(event);
        return;
    }
    if (Forms::unload(this))
        event->accept();
    else
        event->ignore();
}

void Form::hideEvent(QHideEvent *event)
{
    // A minimised window is hidden by the window system; a modal show ends only
    // when the program hides or unloads the window.
    if (modalLoop_ && !event->spontaneous())
        modalLoop_->quit();
    QWidget::hideEvent(event);
}

// ---------------------------------------------------------------- Forms

namespace Forms {

namespace detail {

Form *findByType(std::type_index type)
{
    dropDeadEntries();
    for (const Entry &e : registry().entries)
        if (e.type == type)
            return e.form.data();
    return nullptr;
}

void load(Form *form, std::type_index type)
{
    // The window joins the collection before its load handler runs, as the
    // handler may already open other windows that then come after it.
    registry().entries.push_back(Entry{type, QPointer<Form>(form)});
    FormsAccess::load(form);
}

} // namespace detail

Form *find(const QString &name)
{
    dropDeadEntries();
    for (const Entry &e : registry().entries)
        if (e.form && e.form->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return e.form.data();
    return nullptr;
}

bool isLoaded(const QString &name) { return find(name) != nullptr; }

QList<Form *> loaded()
{
    dropDeadEntries();
    QList<Form *> list;
    for (const Entry &e : registry().entries)
        list.append(e.form.data());
    return list;
}

bool unload(Form *form)
{
    Registry &r = registry();
    if (!form || r.ended)
        return false;
    if (entryOf(form) == r.entries.end())
        return false;
    bool &busy = FormsAccess::unloading(form);
    if (busy)
        return false;   // its own unload handler asked again
    busy = true;
    const QPointer<Form> guard(form);
    if (!FormsAccess::queryUnload(form)) {
        if (guard)
            busy = false;
        return false;
    }
    if (r.ended || !guard)
        return false;
    FormsAccess::unload(form);
    if (!guard)
        return false;
    const bool wasMain = form->isMainForm();
    auto it = entryOf(form);
    if (it != r.entries.end())
        r.entries.erase(it);
    form->hide();
    // Deleted later, not here: the window may be unloading itself from inside
    // one of its own event handlers, which are still on the stack.
    r.unloaded.push_back(guard);
    form->deleteLater();
    if (wasMain && !r.ended)
        endProgram();
    return true;
}

bool unload(const QString &name)
{
    Form *f = find(name);
    return f ? unload(f) : false;
}

bool programEnded() { return registry().ended; }

std::function<void()> setProgramEndHandler(std::function<void()> handler)
{
    std::function<void()> previous = std::move(registry().endHandler);
    registry().endHandler = std::move(handler);
    return previous;
}

void destroyUnloaded()
{
    Registry &r = registry();
    std::vector<QPointer<Form>> pending;
    pending.swap(r.unloaded);
    for (QPointer<Form> &f : pending)
        delete f.data();
}

void destroyAll()
{
    Registry &r = registry();
    std::vector<Entry> entries;
    entries.swap(r.entries);
    for (Entry &e : entries)
        if (e.form) {
            FormsAccess::unloading(e.form) = true;   // a close event now must not re-enter
            delete e.form.data();
        }
    destroyUnloaded();
}

void resetForTests()
{
    destroyAll();
    registry().ended = false;
    registry().endHandler = nullptr;
}

} // namespace Forms

// ---------------------------------------------------------------- helpers

QString accessibleTextOf(const QString &labelText)
{
    QString t;
    t.reserve(labelText.size());
    for (qsizetype i = 0; i < labelText.size(); ++i) {
        const QChar c = labelText.at(i);
        if (c == QLatin1Char('&')) {
            // "&&" is a literal ampersand, a single one marks the access key.
            if (i + 1 < labelText.size() && labelText.at(i + 1) == QLatin1Char('&')) {
                t.append(c);
                ++i;
            }
            continue;
        }
        t.append(c);
    }
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    t.replace(spaces, QStringLiteral(" "));
    return t.trimmed();
}

void setAccessibleFromText(QWidget *control, const QString &labelText)
{
    if (control)
        control->setAccessibleName(accessibleTextOf(labelText));
}

void setAccessibleFromLabel(QWidget *control, QLabel *label)
{
    if (!control || !label)
        return;
    setAccessibleFromText(control, label->text());
    label->setBuddy(control);
}

void doEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void processEventsExcludingInput() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

} // namespace platform
