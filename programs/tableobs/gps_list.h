#pragma once
// The GNSS observation list "GPSデータ一覧" (569): every stored GNSS observation converted with the
// current datum and geoid settings, which its two indicators show; single observations can be
// deleted. It takes no map picks and its title carries the count.

#include "programs/tableobs/data_list.h"

#include "libs/formkit/color_indicator.h"

namespace olza::tableobs {

class GpsList : public DataList {
public:
    explicit GpsList(CWnd* main);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    void AddColumns() override;
    void FillRows() override;
    int StoreCount() override;
    void ShowCount() override;

private:
    void ShowSettings();
    void Delete();

    formkit::ColorIndicator m_datum, m_geoid;
};

// The kind column of an observation: VRS, RTK or DGPS, fixed or not; "不明" for other kinds.
std::u16string GpsKindText(int32_t method, int32_t fixState);

} // namespace olza::tableobs
