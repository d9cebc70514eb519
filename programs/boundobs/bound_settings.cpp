/*
 * Keeps the conditions as one text value per field under the program's number, and reads them back
 * field by field. The reader and the writer have to agree on the keys, or a field silently falls
 * back to its default.
 */
#include "programs/boundobs/bound_settings.h"

#include "libs/formkit/program_settings.h"
#include "libs/prefstore/prefstore.h"
#include "platform/core/format.h"

namespace olza::boundobs {

// The defaults come from a freshly built BoundConditions, so a changed default there also applies
// here.
records::BoundConditions ReadConditionSettings(int programNo) {
    const records::BoundConditions defaults;
    records::BoundConditions c;
    c.meanElevation = formkit::SettingDouble(programNo, u"Hyoko", defaults.meanElevation);
    c.scaleFactor = formkit::SettingDouble(programNo, u"Scl", defaults.scaleFactor);
    c.toleranceDivisor = formkit::SettingInt(programNo, u"Seido", defaults.toleranceDivisor);
    c.minimumLength = formkit::SettingInt(programNo, u"Kotei", defaults.minimumLength);
    c.standardTemperature = formkit::SettingInt(programNo, u"Ondo", defaults.standardTemperature);
    c.expansionCoefficient = formkit::SettingDouble(programNo, u"Bocho", defaults.expansionCoefficient);
    c.constantCorrection = formkit::SettingDouble(programNo, u"Josu", defaults.constantCorrection);
    return c;
}

// Each value is rounded to the decimals of its format, so reading back may differ from c: a
// constantCorrection of 2.36 is stored as "2.4", an expansionCoefficient of 0.00001154 as
// "0.0000115".
void WriteConditionSettings(int programNo, const records::BoundConditions& c) {
    SetAppJkn(programNo, u"Hyoko", format(u"%.3f", c.meanElevation).c_str());
    SetAppJkn(programNo, u"Scl", format(u"%.6f", c.scaleFactor).c_str());
    SetAppJkn(programNo, u"Seido", format(u"%df", c.toleranceDivisor).c_str());
    SetAppJkn(programNo, u"Kotei", format(u"%df", c.minimumLength).c_str());
    SetAppJkn(programNo, u"Ondo", format(u"%df", c.standardTemperature).c_str());
    SetAppJkn(programNo, u"Bocho", format(u"%.7f", c.expansionCoefficient).c_str());
    // One decimal, though the field takes two: the work record keeps the value as typed.
    SetAppJkn(programNo, u"Josu", format(u"%.1f", c.constantCorrection).c_str());
}

} // namespace olza::boundobs
