#pragma once
// The environment wizard's geodetic pages: geodetic system (147), plane zone (148), geoid
// correction (149) and how base positions are entered (150, the last page of a VRS base).

#include "programs/refstation/env_page.h"

#include "platform/mfc/combo_box.h"

namespace olza::refstation {

class DatumPage : public EnvPage {
public:
    DatumPage();
    BOOL OnInitDialog() override;

protected:
    bool Save() override;
};

class ZonePage : public EnvPage {
public:
    ZonePage();
    BOOL OnInitDialog() override;

protected:
    bool Save() override;

private:
    CComboBox m_zones;
};

// "する" only when the geodetic system's geoid file is installed.
class GeoidPage : public EnvPage {
public:
    GeoidPage();
    BOOL OnInitDialog() override;

protected:
    bool Save() override;
};

class InputMethodPage : public EnvPage {
public:
    InputMethodPage();
    BOOL OnInitDialog() override;

protected:
    bool Save() override;
    bool Last() const override;
};

} // namespace olza::refstation
