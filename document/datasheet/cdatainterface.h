#pragma once
// The hidden bridge of a data window: it receives the row loader's progress and the
// model's row-edit state, and passes the grid's sort and search requests to the model.
// It tells what it learns as signals and calls no window: the document's rows follow
// the line count, the window's datasheet frame the row edit, and the main frame the
// end of loading.
#include "data/cadbsqlrecset.h"
#include "platform/messagetarget.h"

#include <QObject>

#include <string>

class CDataAccess;

// Sent by the model: wParam 1 a row edit began, 0 it ended (undone, or undo is off).
inline constexpr UINT UM_ROW_EDIT_STATE = 0x291D;

class CDataInterface : public QObject, public platform::MessageTarget {
    Q_OBJECT
public:
    CDataInterface() = default;
    // A window closed while its rows still load ends its loading all the same
    // (LoadingEnded), and the model that outlives it lets go of it.
    ~CDataInterface() override;

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // direction 1 descending, 2 ascending.
    bool Sort(const std::wstring& column, int direction);
    bool Search(int column, const std::wstring& text, int mode);

    // UM_LOAD_TABLE_DATA: the line count follows the record set's state, so a
    // message of an earlier load (before a re-sort) changes nothing. Once loading has
    // ended the new-row line is added and the loading has ended for this window.
    LRESULT LoadTableData(WPARAM wParam, LPARAM lParam);
    // UM_ROW_EDIT_STATE: told on as RowEditStateChanged.
    LRESULT OnRowEditState(WPARAM wParam, LPARAM lParam);

    // Tells the line count from the model: the rows known, plus the new-row line once
    // loading has ended.
    void UpdateItemCount();
    // The model is going: the bridge lets go of it, and a load still running has ended.
    void DetachDataAccess(CDataAccess* model);

    // Cleared when the model goes first, so a load message queued before then reaches it not.
    CDataAccess* m_pDataAccess = nullptr;

signals:
    // The number of lines, the new-row line included. Lines already shown keep their
    // painted texts: nothing is invalidated as a whole.
    void LineCountChanged(int count);
    // Loading has ended for this window (its last rows came, or it closed or lost its
    // model while they loaded): File > Open and New database may be offered again.
    void LoadingEnded();
    // A row edit began (true) or ended (false, undone or no longer undoable).
    void RowEditStateChanged(bool editing);

private:
    void EndLoading();

    bool m_bLoadEnded = false;
};
