#pragma once
// The recalculation of observed coordinates: the setting screens for the field book (555) and the
// GNSS observations (570), and their progress windows (556, 571) that recompute one stored
// record per timer tick and can be stopped between records.

#include "libs/formkit/color_indicator.h"
#include "libs/formkit/tdialog.h"

namespace olza::tableobs {

class YachoRecalc : public TDialog {
public:
    explicit YachoRecalc(CWnd* parent);
    BOOL OnInitDialog() override;
    // "再計算\n 開始 ": the choices stored after a confirmation; Cancel with an empty field book.
    void OnOK() override;

protected:
    void OnTarget();
    DECLARE_MESSAGE_MAP()
};

class GpsRecalc : public TDialog {
public:
    explicit GpsRecalc(CWnd* parent);
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    formkit::ColorIndicator m_datum, m_geoid;
};

// The progress window of either run.
class RecalcProgress : public TDialog {
public:
    RecalcProgress(UINT templateId, CWnd* parent);
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override; // "中止": what was done stays

protected:
    // Phase 0: the record count, or -1 when the store cannot be walked.
    virtual int Start() = 0;
    // Phase 1: the next record handled; false when there is none. *unplaced counts the records
    // that could not be recomputed.
    virtual bool Next(int* unplaced) = 0;

    void OnTimer(UINT_PTR id);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void Finish();

    bool m_busy = false;
    int m_phase = 0;
    int m_total = 0;
    int m_done = 0;
    int m_unplaced = 0;
};

class YachoRecalcProg : public RecalcProgress {
public:
    explicit YachoRecalcProg(CWnd* parent);

protected:
    int Start() override;
    bool Next(int* unplaced) override;

private:
    bool m_stationSeen = false;
    bool m_selected = false;
};

class GpsRecalcProg : public RecalcProgress {
public:
    explicit GpsRecalcProg(CWnd* parent);

protected:
    int Start() override;
    bool Next(int* unplaced) override;
};

} // namespace olza::tableobs
