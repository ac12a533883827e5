#pragma once
// The data grid: a table of the rows of one record set, bound to it the way the
// platform's grid is. The grid's current row is the record set's current row:
// clicking a row moves the record set there, and code that moves the record
// set (a find, moveFirst) moves the grid's current row with it once the grid
// hears of it (after any of its own event handlers, or syncPosition()).
//
// Columns are made from the record set's fields, in order, when the grid is
// bound; each takes a heading, a width in twips, a lock, a cell button and a
// visibility. A cell's text is its field's value as text (numbers in the
// user's format, Null as nothing).
//
// Editing: a typed cell is committed when the cell editor closes (Enter, Tab,
// a click elsewhere). beforeColumnUpdate runs first, with the value as it was
// and the text being committed; while it runs, the column's text() gives the
// text being committed. A handler that sets *cancel keeps the typed text out
// of the row. Otherwise the text goes into the record set's current row as a
// pending change, as does a column text set by code (setColumnText: a user
// edit of the current row, which raises no event). Pending changes are written
// when the current row changes or commitRow() is called; a write that the
// database refuses is shown to the user with its reason and the row stays
// current with its changes pending.
//
// Keys: keyDown comes first for every key, with the platform's key code
// (letters as capitals, Enter 13, Escape 27, arrows 37-40, ...) and the shift
// state (1 Shift, 2 Ctrl, 4 Alt); then keyPress for a key that gives a
// character (Enter 13, Backspace 8, Escape 27 and Tab 9 included). Either
// handler may set its code to 0 to swallow the key.
#include "platform/Recordset.h"
#include "platform/Variant.h"

#include <QModelIndex>
#include <QPointer>
#include <QString>
#include <QTableView>

#include <optional>
#include <vector>

class QToolButton;

namespace platform {

class DataGridModel;

class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    // ---- Binding --------------------------------------------------------
    // Binds the grid to a record set that the caller owns and keeps open while
    // it is bound (nullptr unbinds): one column per field, headed by the field's
    // name, and the rows read afresh. The record set's position is kept.
    void setDataSource(Recordset *recordset);
    Recordset *dataSource() const { return recordset_; }
    // Reads the rows again (the columns stay as they are) and follows the
    // record set's position.
    void refresh();
    // Follows the record set's current row (no current row at BOF/EOF).
    void syncPosition();

    void setAllowAddNew(bool allow) { allowAddNew_ = allow; }
    void setAllowDelete(bool allow) { allowDelete_ = allow; }
    void setAllowUpdate(bool allow);
    bool allowAddNew() const { return allowAddNew_; }
    bool allowDelete() const { return allowDelete_; }
    bool allowUpdate() const { return allowUpdate_; }

    // ---- Columns --------------------------------------------------------
    int columnCount() const { return int(columns_.size()); }
    QString columnCaption(int column) const;
    void setColumnCaption(int column, const QString &caption);
    // A column that was given no width fits its heading and its texts.
    int columnWidthTwips(int column) const;
    void setColumnWidthTwips(int column, int twips);
    bool columnLocked(int column) const;
    void setColumnLocked(int column, bool locked);
    bool columnButton(int column) const;
    void setColumnButton(int column, bool button);
    bool columnVisible(int column) const;
    void setColumnVisible(int column, bool visible);
    // The field the column shows.
    QString columnDataField(int column) const;
    // The text of the column in the current row. Throws DbError when there is
    // no such column or no current row.
    QString columnText(int column) const;
    Variant columnValue(int column) const;
    // Writes the text into the column of the current row as a user edit
    // (pending until the row is committed). Throws DbError when there is no
    // such column or no current row, or the field refuses the text.
    void setColumnText(int column, const QString &text);

    // ---- Position -------------------------------------------------------
    // 0-based row of the record set's current row; -1 when it has none.
    int currentRow() const { return row_; }
    // The current column: where the cursor stands, kept also while there is no
    // current row.
    int currentColumn() const { return column_; }
    void setCurrentColumn(int column);

    // Writes the pending changes of the current row. false (after showing why)
    // when the database refused them; they stay pending.
    bool commitRow();

    // Qt's own type-to-find moves the cursor to a row that begins with the
    // typed letters; a window that does its own search turns it off.
    void setKeyboardSearchEnabled(bool enabled) { keyboardSearch_ = enabled; }

    // The cell button of the current row, while one is shown (for tests and
    // assistive tools; objectName "<grid>_Buton").
    QToolButton *cellButton() const { return cellButton_; }

signals:
    // *cancel starts false; setting it keeps newText out of the row.
    void beforeColumnUpdate(int column, const platform::Variant &oldValue, const QString &newText, bool *cancel);
    void cellButtonClicked(int column);
    void dblClick();
    void keyDown(int *keyCode, int shift);
    void keyPress(int *keyAscii);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyboardSearch(const QString &search) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class DataGridModel;
    struct Column {
        QString dataField;
        int field = -1;          // index in the record set
        QString caption;
        int widthTwips = 0;
        bool locked = false;
        bool button = false;
        bool visible = true;
    };

    const Column &columnAt(int column) const;   // throws DbError
    // Runs a committed cell edit; false when it was cancelled or refused.
    bool commitCell(int row, int column, const QString &text);
    void readRows();
    void readRow(int row);
    void showCurrent();
    void fitColumns();
    void placeCellButton();
    void reportError(const QString &message) const;
    // Runs after each of our own event handlers: the handler may have moved
    // the record set, or unbound or destroyed the grid.
    void afterHandler();

    DataGridModel *model_ = nullptr;
    Recordset *recordset_ = nullptr;
    std::vector<Column> columns_;
    std::vector<std::vector<Variant>> rows_;   // what the cells show
    int row_ = -1;
    int column_ = 0;
    bool allowAddNew_ = false;
    bool allowDelete_ = false;
    bool allowUpdate_ = true;
    bool keyboardSearch_ = true;
    bool syncing_ = false;
    // The text being committed, while beforeColumnUpdate runs.
    std::optional<std::pair<int, QString>> committing_;
    QToolButton *cellButton_ = nullptr;
};

} // namespace platform
