#pragma once
// A grid over the rows of a datasheet on a real database file, wired as a data window
// wires it: the model, its bridge and the rows every grid of the datasheet shows. A
// fixture of the data windows makes the frame a datasheet frame of its own.
#include "data/constants.h"
#include "data/currentdb.h"
#include "document/datasheet/cdataaccess.h"
#include "document/datasheet/cdatainterface.h"
#include "document/datasheet/datasheetrows.h"
#include "document/strip/cacaptionbar.h"
#include "databasefixture.h"
#include "gridfixture.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QTest>

#include <memory>
#include <string>

// A table t of numbered rows: row n holds id n, name 'n' || n and qty n * 10.
namespace numbered {
enum Column { ID, NAME, QTY };

inline std::string NumberedTable(int rows)
{
    return "CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, qty INTEGER);"
           "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c WHERE x<" + std::to_string(rows) +
           ") INSERT INTO t SELECT x, 'n' || x, x * 10 FROM c;";
}
} // namespace numbered

// A grid frame in a shown, active owner window over a datasheet's rows, with the caption
// bar the datasheet reports to.
class DatasheetFixture : public DatabaseFixture, protected GridHost {
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        m_captionBar = std::make_unique<CACaptionBar>();
        m_mainFrame.m_pCaptionBar = m_captionBar.get();
        SetUpGrid();
    }
    void TearDown() override
    {
        CloseFrame();
        m_model.reset();
        m_lines.reset();
        m_mainFrame.m_pCaptionBar = nullptr;
        m_captionBar.reset();
        DatabaseFixture::TearDown();
    }

    // Opens the database file made by the script as the current database.
    void OpenDatabase(const std::string& script)
    {
        ResetDatabaseGlobals();
        DatabaseFixture::OpenDatabase(L"grid.db", script);
    }

    // A datasheet of the source (mode 0 table, 1 query) as the data view sets it up:
    // one column per record-set column by its type, the rows loaded so far, InitGrid.
    // waitLoaded: returns once loading ended and the new-row line is there.
    CListFrame& OpenDatasheet(const std::wstring& source, int mode = RECSET_MODE_TABLE, bool waitLoaded = true)
    {
        EXPECT_TRUE(OpenModel(source, mode));
        MakeDatasheetFrame();
        m_frame->SetTitle(source);
        m_frame->Create(&m_owner, QRect(0, 0, 600, 380));
        CRecSet& recSet = *m_model->m_pRecSet;
        for (int i = 0; i < recSet.m_nFields; ++i) {
            CADbSqlFieldInfo info;
            recSet.GetFieldInfo(i, info);
            const int type = info.GetType();
            const int kind = type == 4 ? GRID_BUTTON : type == 6 || type == 8 ? GRID_DATE_EDIT
                                                     : type == 7            ? GRID_TIME_EDIT
                                                                            : GRID_EDIT;
            m_frame->AddColumn(info.m_strName, kind, 130, 1, type);
        }
        m_frame->GetGrid()->SetItemCountEx(m_model->GetRecordCount());
        InitDatasheetGrid();
        if (mode != 0)
            m_frame->SetReadOnly(true);
        ShowActive(m_owner);
        if (waitLoaded) {
            EXPECT_TRUE(QTest::qWaitFor([this] {
                return m_model->IsLoadEnded() && Grid()->GetItemCount() == m_model->GetRecordCount() + 1;
            }, 10000));
        }
        return *m_frame;
    }

    // The model of the source (mode 0 table, 1 query), wired to the bridge as the document
    // wires it, its rows loading; false when it did not open.
    bool OpenModel(const std::wstring& source, int mode)
    {
        m_model = std::make_unique<CDataAccess>();
        m_model->m_pDataInterface = &m_bridge;
        m_bridge.m_pDataAccess = m_model.get();
        const bool opened = m_model->Open(source, mode);
        m_model->InitRowBuffers();
        return opened;
    }

    // A grid frame, not yet created, over rows of its own that the bridge tells, in place
    // of the frame before.
    virtual void MakeDatasheetFrame()
    {
        CloseFrame();
        m_rows = std::make_unique<DatasheetRows>(m_bridge);
        m_frame = std::make_unique<CListFrame>();
        m_frame->SetMode(CListFrame::MODE_DATASHEET, m_rows.get());
    }
    // Once after the frame's last column: its grid's columns.
    virtual void InitDatasheetGrid() { m_frame->InitGrid(); }
    // The frame goes, and its rows with it.
    void CloseFrame() override
    {
        m_frame.reset();
        m_rows.reset();
    }

    std::string Raw(const std::string& sql) const { return testing_support::QueryRaw(m_path, sql); }

    std::unique_ptr<CACaptionBar> m_captionBar;
    CDataInterface m_bridge;
    std::unique_ptr<CDataAccess> m_model;
    std::unique_ptr<DatasheetRows> m_rows;
};
