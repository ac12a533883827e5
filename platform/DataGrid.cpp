/*
 * Shows a record set in a table view and keeps the view's current cell and the record set's
 * position on the same row. readRows copies the records into rows_, the model answers the view
 * from that copy, and an edit goes through commitCell into the record set, where it stays pending
 * until commitRow saves it. Moves made in the view arrive in currentChanged; moves made by
 * handlers or other code are picked up by syncPosition. Record positions count from 1 and row_
 * from 0, with -1 for no current row. Handlers may destroy the grid, so signals are followed by a
 * QPointer check before members are used.
 */
#include "platform/DataGrid.h"

#include "platform/Dialogs.h"
#include "platform/Screen.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QToolButton>

namespace platform {

// ---------------------------------------------------------------- model

class DataGridModel : public QAbstractTableModel {
public:
    explicit DataGridModel(DataGrid *grid) : QAbstractTableModel(grid), grid_(grid) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // In a flat table a cell has no children, so a valid parent must give 0.
        return parent.isValid() ? 0 : int(grid_->rows_.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(grid_->columns_.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        const auto &row = grid_->rows_[size_t(index.row())];
        // The view's column number is not the record's field number; the column description maps
        // one to the other. A field outside the row gives an empty text instead of an access past
        // its end.
        const int field = grid_->columns_[size_t(index.column())].field;
        if (field < 0 || size_t(field) >= row.size())
            return QString();
        return row[size_t(field)].text();
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        if (orientation == Qt::Horizontal && section >= 0 && section < int(grid_->columns_.size()))
            return grid_->columns_[size_t(section)].caption;
        return QString();
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const auto &column = grid_->columns_[size_t(index.column())];
        // The flags are worked out at each call, so a changed lock or a record set that is not
        // updatable counts from the next attempt to edit.
        if (grid_->allowUpdate_ && !column.locked && grid_->recordset_ && grid_->recordset_->isUpdatable())
            f |= Qt::ItemIsEditable;
        return f;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!index.isValid() || role != Qt::EditRole)
            return false;
        // The model stores nothing itself: commitCell writes to the record set and readRow then
        // brings the cached row up to date. False also comes back for a text that did not change.
        return grid_->commitCell(index.row(), index.column(), value.toString());
    }

    // A reset drops the view's current index and selection, so the callers go on to syncPosition
    // or showCurrent to put the cursor back.
    void reset()
    {
        beginResetModel();
        endResetModel();
    }
    void rowChanged(int row)
    {
        // With no columns there is no last cell to name, and a row outside the cache has nothing
        // to announce.
        if (row >= 0 && row < rowCount() && columnCount() > 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
    void headerChanged()
    {
        if (columnCount() > 0)
            emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }

private:
    DataGrid *grid_;
};

// ---------------------------------------------------------------- keys

namespace {

// The platform's key codes: capitals and digits as their character, the rest
// by the virtual-key table the event handlers were written against.
int keyCodeOf(const QKeyEvent *event)
{
    const int key = event->key();
    // Qt gives these keys their ASCII values, so A is 65 whether or not Shift is held; the case is
    // only seen in characterOf.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;
    // F1 is 0x70 (112) and the rest follow in order, so F5 gives 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F16)
        return 0x70 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own. It gets the code of Tab, and the handler tells the
    // two apart by the shift argument.
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: break;
    }
    // Punctuation and other printable keys: the character they give.
    const QString text = event->text();
    // Control characters are left out, and a lower-case letter outside A to Z gives the code of
    // its capital. A result of 0 means that keyPressEvent emits no keyDown.
    if (text.size() == 1 && text.at(0).unicode() >= 32)
        return text.at(0).toUpper().unicode();
    return 0;
}

int shiftOf(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers m = event->modifiers();
    // The modifiers are added as bits, Shift 1, Ctrl 2 and Alt 4, so Ctrl+Shift gives 3.
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

// The character a key gives, or 0 for a key that gives none.
int characterOf(const QKeyEvent *event)
{
    // These keys are answered by name, before the modifiers and the text are looked at, because
    // their characters lie below 32 and the test further down would drop them.
    switch (event->key()) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    default: break;
    }
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return 0;
    const QString text = event->text();
    if (text.isEmpty() || text.at(0).unicode() < 32 || text.at(0).unicode() == 127)
        return 0;
    // The character keeps its case: the A key without Shift gives 97 here but 65 in keyCodeOf.
    return text.at(0).unicode();
}

} // namespace

// ---------------------------------------------------------------- grid

DataGrid::DataGrid(QWidget *parent) : QTableView(parent)
{
    // The grid is the model's parent, so Qt deletes the model with it.
    model_ = new DataGridModel(this);
    setModel(model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(Screen::twipsToPixels(285));
    horizontalHeader()->setHighlightSections(false);
    setTabKeyNavigation(true);

    // As a child of the viewport the button shares the coordinates of visualRect, which
    // placeCellButton relies on.
    cellButton_ = new QToolButton(viewport());
    cellButton_->setArrowType(Qt::DownArrow);
    // A click on the button must not take the keyboard focus away from the grid.
    cellButton_->setFocusPolicy(Qt::NoFocus);
    cellButton_->setAccessibleName(QStringLiteral("..."));
    cellButton_->hide();
    connect(cellButton_, &QToolButton::clicked, this, [this] {
        const int column = column_;
        // The handler may delete the grid, and afterHandler may only run while it still exists.
        QPointer<DataGrid> self(this);
        emit cellButtonClicked(column);
        if (self)
            afterHandler();
    });
    // Dragging a heading moves cells without a scroll or a resize of the grid, so the button has
    // to follow from here.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { placeCellButton(); });
}

DataGrid::~DataGrid() = default;

// Replaces the columns with new ones, one per field, so captions, widths, locks and buttons must
// be set after this call. A null or closed record set leaves a grid without columns or rows.
void DataGrid::setDataSource(Recordset *recordset)
{
    recordset_ = recordset;
    columns_.clear();
    if (recordset_ && recordset_->isOpen()) {
        for (int i = 0; i < recordset_->fieldCount(); ++i) {
            Column c;
            c.dataField = recordset_->fieldName(i);
            c.field = i;
            c.caption = c.dataField;
            columns_.push_back(c);
        }
    }
    column_ = 0;
    readRows();
    // The view keeps its own record of hidden columns besides columns_, so it is cleared for the
    // new ones.
    for (int i = 0; i < columnCount(); ++i)
        setColumnHidden(i, false);
    fitColumns();
    syncPosition();
}

void DataGrid::refresh()
{
    // A pending edit is saved before the reading moves through the records. If the database
    // refuses it, the refresh is given up and the error has already been shown by commitRow.
    if (recordset_ && recordset_->isOpen() && recordset_->editPending() && !commitRow()) {
        syncPosition();
        return;
    }
    readRows();
    for (int i = 0; i < columnCount(); ++i)
        setColumnHidden(i, !columns_[size_t(i)].visible);
    fitColumns();
    syncPosition();
}

void DataGrid::fitColumns()
{
    // A column that was given no width is as wide as its heading and its
    // texts, so that they can be read whole.
    ensurePolished();
    // A width of 0 means that none was given. Dragging a heading does not store a width, so such a
    // column is fitted again at the next refresh.
    for (int i = 0; i < columnCount(); ++i)
        if (columns_[size_t(i)].widthTwips == 0 && columns_[size_t(i)].visible)
            resizeColumnToContents(i);
}

// Reads the whole record set into rows_ and resets the model. It leaves row_ and the cursor alone,
// so syncPosition has to run afterwards.
void DataGrid::readRows()
{
    rows_.clear();
    if (recordset_ && recordset_->isOpen() && recordset_->recordCount() > 0) {
        // The record set is read row by row; its position is put back after.
        const bool atBof = recordset_->bof();
        const bool atEof = recordset_->eof();
        // A positive position names a record. Without one, the two flags taken above tell at which
        // end the record set stood.
        const int position = recordset_->absolutePosition();
        const int fields = recordset_->fieldCount();
        try {
            for (int r = 1; r <= recordset_->recordCount(); ++r) {
                recordset_->setAbsolutePosition(r);
                std::vector<Variant> row;
                row.reserve(size_t(fields));
                for (int f = 0; f < fields; ++f)
                    row.push_back(recordset_->field(f));
                rows_.push_back(std::move(row));
            }
            if (position > 0) {
                recordset_->setAbsolutePosition(position);
            } else if (atEof) {
                // The place after the last record has no number to set, so it is reached by
                // stepping past the end; the place before the first is reached the same way below.
                recordset_->moveLast();
                recordset_->moveNext();
            } else if (atBof) {
                recordset_->moveFirst();
                recordset_->movePrevious();
            }
        } catch (const DbError &e) {
            reportError(e.message());
        }
    }
    model_->reset();
}

void DataGrid::readRow(int row)
{
    if (!recordset_ || !recordset_->isOpen() || row < 0 || size_t(row) >= rows_.size())
        return;
    // The record set only gives the fields of its current record, so cached row 4 can be read only
    // at position 5. Otherwise another record's values would land in this row.
    if (recordset_->absolutePosition() != row + 1)
        return;
    std::vector<Variant> &cells = rows_[size_t(row)];
    bool changed = false;
    for (int f = 0; f < recordset_->fieldCount() && size_t(f) < cells.size(); ++f) {
        Variant v = recordset_->field(f);
        if (!(v == cells[size_t(f)])) {
            cells[size_t(f)] = std::move(v);
            changed = true;
        }
    }
    // An unchanged row is not announced: the view would reload an open
    // editor from it and lose what is being typed.
    if (changed)
        model_->rowChanged(row);
}

// Makes the grid follow the record set, never the other way round: row_ is taken from its
// position, the current row is read again and the cursor is moved there.
void DataGrid::syncPosition()
{
    // Only the number of rows is compared. After a requery that brings as many rows as before,
    // refresh is what reads them all again.
    if (recordset_ && recordset_->isOpen() && size_t(recordset_->recordCount()) != rows_.size()) {
        readRows();   // rows came or went behind the grid's back (a requery)
    }
    const int position = recordset_ && recordset_->isOpen() ? recordset_->absolutePosition() : 0;
    // Position 3 becomes row 2; position 0, or no open record set, becomes -1.
    row_ = position > 0 ? position - 1 : -1;
    if (row_ >= 0)
        readRow(row_);
    showCurrent();
}

void DataGrid::showCurrent()
{
    // While this is set, currentChanged takes the move as the grid's own and neither saves the row
    // nor moves the record set.
    syncing_ = true;
    if (row_ >= 0 && column_ >= 0 && column_ < columnCount()) {
        const QModelIndex index = model_->index(row_, column_);
        QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
        if (selectionBehavior() == QAbstractItemView::SelectRows)
            flags |= QItemSelectionModel::Rows;
        selectionModel()->setCurrentIndex(index, flags);
        scrollTo(index);
    } else {
        // Without a current row the view must show none, so both the selection and the current
        // index are removed.
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    syncing_ = false;
    // The button comes last because scrollTo may have moved the cell.
    placeCellButton();
}

void DataGrid::setAllowUpdate(bool allow)
{
    allowUpdate_ = allow;
    // The reset makes the view ask for the flags again; it also loses the cursor, which
    // showCurrent restores from row_ and column_.
    model_->reset();
    showCurrent();
}

// The one range check for column numbers. The setters call it only for its exception, before they
// index columns_ themselves.
const DataGrid::Column &DataGrid::columnAt(int column) const
{
    if (column < 0 || column >= columnCount())
        throw DbError(QStringLiteral("Tabelul %1 nu are coloana cu numarul %2.").arg(objectName()).arg(column));
    return columns_[size_t(column)];
}

QString DataGrid::columnCaption(int column) const { return columnAt(column).caption; }

void DataGrid::setColumnCaption(int column, const QString &caption)
{
    columnAt(column);
    columns_[size_t(column)].caption = caption;
    model_->headerChanged();
}

int DataGrid::columnWidthTwips(int column) const
{
    columnAt(column);
    // The width is read from the view, so it includes a drag by the user, and a hidden column
    // gives 0.
    return Screen::pixelsToTwips(columnWidth(column));
}

void DataGrid::setColumnWidthTwips(int column, int twips)
{
    columnAt(column);
    // A stored width other than 0 keeps fitColumns from changing this column later.
    columns_[size_t(column)].widthTwips = twips;
    setColumnWidth(column, Screen::twipsToPixels(twips));
}

bool DataGrid::columnLocked(int column) const { return columnAt(column).locked; }

void DataGrid::setColumnLocked(int column, bool locked)
{
    columnAt(column);
    columns_[size_t(column)].locked = locked;
}

bool DataGrid::columnButton(int column) const { return columnAt(column).button; }

void DataGrid::setColumnButton(int column, bool button)
{
    columnAt(column);
    columns_[size_t(column)].button = button;
    placeCellButton();
}

bool DataGrid::columnVisible(int column) const { return columnAt(column).visible; }

void DataGrid::setColumnVisible(int column, bool visible)
{
    columnAt(column);
    columns_[size_t(column)].visible = visible;
    setColumnHidden(column, !visible);
    placeCellButton();
}

QString DataGrid::columnDataField(int column) const { return columnAt(column).dataField; }

Variant DataGrid::columnValue(int column) const
{
    const Column &c = columnAt(column);
    // While beforeColumnUpdate runs, the field still holds the old value, so a handler that reads
    // the edited column gets the typed text from here.
    if (committing_ && committing_->first == column)
        return Variant(committing_->second);
    if (!recordset_ || !recordset_->isOpen())
        throw DbError(QStringLiteral("Tabelul %1 nu este legat de un set de inregistrari.").arg(objectName()));
    return recordset_->field(c.field);   // throws at BOF/EOF: no current row
}

QString DataGrid::columnText(int column) const { return columnValue(column).text(); }

// Writes the field without emitting beforeColumnUpdate; the change stays pending until the row is
// committed.
void DataGrid::setColumnText(int column, const QString &text)
{
    const Column &c = columnAt(column);
    if (!recordset_ || !recordset_->isOpen())
        throw DbError(QStringLiteral("Tabelul %1 nu este legat de un set de inregistrari.").arg(objectName()));
    // The record set may have been moved since the grid last looked. The text goes to its current
    // record, so row_ is first brought to that one.
    if (recordset_->absolutePosition() != row_ + 1)
        syncPosition();
    // An emptied cell holds no value rather than an empty text.
    recordset_->setField(c.field, text.isEmpty() ? Variant::null() : Variant(text));
    // From here on columnValue must read the field just written and not the text typed earlier.
    if (committing_ && committing_->first == column)
        committing_.reset();
    readRow(row_);
}

void DataGrid::setCurrentColumn(int column)
{
    columnAt(column);
    column_ = column;
    showCurrent();
}

// True means that the row may be left, which includes having nothing to save. False means that the
// database refused the row and the user has seen why.
bool DataGrid::commitRow()
{
    if (!recordset_ || !recordset_->isOpen() || !recordset_->editPending())
        return true;
    try {
        recordset_->update();
    } catch (const DbError &e) {
        reportError(e.message());
        return false;
    }
    // The saved record is read back, so that values changed by the update itself show too.
    readRow(row_);
    return true;
}

bool DataGrid::commitCell(int row, int column, const QString &text)
{
    // The record set stands on row_, so a text meant for another row would be written to the wrong
    // record.
    if (!recordset_ || !recordset_->isOpen() || row != row_ || column < 0 || column >= columnCount())
        return false;
    const Column &c = columns_[size_t(column)];
    Variant oldValue;
    try {
        oldValue = recordset_->field(c.field);
    } catch (const DbError &e) {
        reportError(e.message());
        return false;
    }
    // Leaving a cell without changing it is no edit.
    if (oldValue.text() == text)
        return false;

    bool cancel = false;
    // Lets columnValue answer with the typed text while the handler runs.
    committing_ = std::make_pair(column, text);
    QPointer<DataGrid> self(this);
    emit beforeColumnUpdate(column, oldValue, text, &cancel);
    if (!self)
        return false;
    committing_.reset();
    // The handler can refuse the text, or close or detach the record set. Either way the typed
    // text is dropped, but whatever the handler wrote through setColumnText stays.
    if (cancel || !recordset_ || !recordset_->isOpen()) {
        afterHandler();
        return false;
    }
    try {
        // This sets only the field; the record is saved when commitRow runs, on leaving the row or
        // on a refresh.
        recordset_->setField(c.field, text.isEmpty() ? Variant::null() : Variant(text));
    } catch (const DbError &e) {
        // The user knows the column by its heading, not by the field behind it.
        reportError(c.caption.isEmpty() ? e.message() : e.about(QStringLiteral("Coloana \"%1\"").arg(c.caption)));
        return false;
    }
    readRow(row_);
    return true;
}

void DataGrid::reportError(const QString &message) const
{
    Dialogs::msgBox(message, MsgButtons::Ok, MsgIcon::Critical);
}

// A handler may have moved, requeried or closed the record set, so this runs after it and before
// the grid uses row_ again.
void DataGrid::afterHandler()
{
    if (recordset_ && recordset_->isOpen())
        syncPosition();
    else
        placeCellButton();
}

void DataGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // The base class commits an editor still open on the previous cell first,
    // while the record set still stands on the row that was edited.
    QTableView::currentChanged(current, previous);
    if (syncing_) {
        placeCellButton();
        return;
    }
    // The column is taken over before the row is tried. If the move from row 2 to row 5 is
    // refused, the cursor returns to row 2 but in the newly chosen column.
    if (current.isValid())
        column_ = current.column();
    if (recordset_ && recordset_->isOpen() && current.isValid() && current.row() != row_) {
        // The save must come before the move, while the record set is still on the edited record.
        bool moved = commitRow();
        if (moved) {
            try {
                recordset_->setAbsolutePosition(current.row() + 1);
                // Set only after the move has succeeded, so that an exception leaves row_ on the
                // old row for showCurrent to return to.
                row_ = current.row();
                readRow(row_);
            } catch (const DbError &e) {
                reportError(e.message());
                moved = false;
            }
        }
        if (!moved) {
            // The row the database refused stays current, changes and all.
            showCurrent();
            return;
        }
    }
    placeCellButton();
}

void DataGrid::placeCellButton()
{
    // The constructor sets up the view before it creates the button, and events may lead here in
    // between.
    if (!cellButton_)
        return;
    const bool show = row_ >= 0 && column_ >= 0 && column_ < columnCount() && columns_[size_t(column_)].button
                      && columns_[size_t(column_)].visible && state() != QAbstractItemView::EditingState;
    if (!show) {
        cellButton_->hide();
        return;
    }
    const QRect cell = visualRect(model_->index(row_, column_));
    // A current cell that is scrolled out of view has no place for the button.
    if (!cell.isValid() || !viewport()->rect().intersects(cell)) {
        cellButton_->hide();
        return;
    }
    // The button is square unless the cell is narrower than high. QRect::right is the last pixel
    // inside, hence the + 1 below: for a cell over pixels 0 to 99 and 19 high, the button starts
    // at 81 and ends at 99.
    const int width = qMin(cell.height(), cell.width());
    // The name is derived here and not in the constructor, because the grid may be given its own
    // name later.
    cellButton_->setObjectName(objectName() + QLatin1String("_Buton"));
    cellButton_->setGeometry(cell.right() - width + 1, cell.top(), width, cell.height());
    cellButton_->show();
    cellButton_->raise();
}

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    // A key the cell editor passed on (Enter, Escape) belongs to the edit.
    if (state() == QAbstractItemView::EditingState) {
        QTableView::keyPressEvent(event);
        return;
    }
    QPointer<DataGrid> self(this);
    // A key passes through keyDown, then keyPress, then Qt's own handling. A handler that sets the
    // code to 0 ends it there, so keyPress is not emitted for a key that keyDown took; any other
    // changed value is ignored.
    const int code = keyCodeOf(event);
    if (code != 0) {
        int keyCode = code;
        emit keyDown(&keyCode, shiftOf(event));
        if (!self)
            return;
        afterHandler();
        if (keyCode == 0) {
            event->accept();
            return;
        }
    }
    const int character = characterOf(event);
    if (character != 0) {
        int keyAscii = character;
        emit keyPress(&keyAscii);
        if (!self)
            return;
        afterHandler();
        if (keyAscii == 0) {
            event->accept();
            return;
        }
    }
    // A handler that closed the window has finished with this key.
    if (!window()->isVisible()) {
        event->accept();
        return;
    }
    // Qt's handling may move the cursor or open an editor, so it comes after the handlers' changes
    // have been synchronised.
    QTableView::keyPressEvent(event);
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    QPointer<DataGrid> self(this);
    // The handler runs before the base class, which may open the cell's editor on a double click.
    emit dblClick();
    if (!self)
        return;
    afterHandler();
    if (!window()->isVisible()) {
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

void DataGrid::keyboardSearch(const QString &search)
{
    if (keyboardSearch_)
        QTableView::keyboardSearch(search);
}

void DataGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    placeCellButton();
}

void DataGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // The cell has moved under the button, or has left the visible part, in which case the button
    // is hidden.
    placeCellButton();
}

bool DataGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    const bool editing = QTableView::edit(index, trigger, event);
    // The cell button would sit over the editor; it comes back when the editor closes.
    if (editing)
        cellButton_->hide();
    return editing;
}

void DataGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The base class goes first because placeCellButton keeps the button hidden while the view is
    // still in its editing state.
    QTableView::closeEditor(editor, hint);
    placeCellButton();
}

void DataGrid::focusInEvent(QFocusEvent *event)
{
    // Qt puts the cursor on the first cell when a view without a current cell
    // gets the focus; a record set past its last row keeps no current row.
    const bool noRow = row_ < 0;
    // With this set, currentChanged ignores the cell that Qt picks, so getting the focus does not
    // move the record set to the first record.
    syncing_ = noRow;
    QTableView::focusInEvent(event);
    syncing_ = false;
    // With row_ at -1, showCurrent takes the cursor off the cell Qt has chosen.
    if (noRow && currentIndex().isValid())
        showCurrent();
    placeCellButton();
}

} // namespace platform
