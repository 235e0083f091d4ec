#pragma once
// A grid over a datasheet's rows made the datasheet frame of a data window: the side
// that carries out the caption strip's commands and reports to it.
#include "document/windows/datasheetframe.h"
#include "datasheetfixture.h"

#include <memory>

class DatasheetFrameFixture : public DatasheetFixture {
protected:
    void MakeDatasheetFrame() override
    {
        DatasheetFixture::MakeDatasheetFrame();
        m_datasheet = std::make_unique<DatasheetFrame>(*m_frame, *m_rows, m_bridge);
    }
    void InitDatasheetGrid() override { m_datasheet->InitGrid(); }
    // The datasheet side goes first: it stores the open cell into the rows.
    void CloseFrame() override
    {
        m_datasheet.reset();
        DatasheetFixture::CloseFrame();
    }

    std::unique_ptr<DatasheetFrame> m_datasheet; // the datasheet side of m_frame
};
