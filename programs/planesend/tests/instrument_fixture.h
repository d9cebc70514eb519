#pragma once
// The writer tests of the kinds that read the instrument's settings at send time: a fake
// instrument behind the proxy with temperature 20.0, pressure 1000, PPM 5.2, scale 0.9999 and
// elevation 12.345, and the common weather 曇り with wind 和風.
// CMake: add_dependencies(<test> stake_fake_instrument).

#include "libs/prefstore/prefstore.h"
#include "programs/planesend/tests/writer_fixture.h"
#include "programs/stake-common/tests/fake_instrument/fake_instrument.h"

#include <memory>

namespace olza::planesend::testing {

class InstrumentWriterTest : public WriterTest {
public:
    void SetUp() override {
        WriterTest::SetUp();
        m_instrument = std::make_unique<olza::stake::StakeInstrument>();
        m_instrument->Set("factor0", 20.0);
        m_instrument->Set("factor1", 1000.0);
        m_instrument->Set("factor3", 5.2);
        m_instrument->Set("factor4", 0.9999);
        m_instrument->Set("factor5", 12.345);
        SetIntJkn(u"Tenko", 1);
        SetIntJkn(u"Kaze", 2);
    }
    void TearDown() override {
        m_instrument.reset();
        WriterTest::TearDown();
    }

    std::unique_ptr<olza::stake::StakeInstrument> m_instrument;
};

} // namespace olza::planesend::testing
