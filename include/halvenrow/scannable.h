#pragma once

#include <halvenrow/halvenrow_export.h>

#include <halvenrow/component.h>
#include <halvenrow/host.h>

#include <cstdint>
#include <memory>

namespace halvenrow {

struct ScannableTraits;
class ScannableState;

// The bar for switch access: it opens the scanning bar of its orientation, tells the host's
// virtual-keyboard component when scanning starts and stops, lets the host's scanner light the
// bar and reports the person's presses back. ScannableHor and ScannableVer differ only in their
// orientation.
class HALVENROW_EXPORT Scannable : public ComponentObject,
                                   public Configuration,
                                   public clsScannerEventClass {
public:
    ~Scannable() override;

    void Configuration_Configure(const QString& data, const QString& PubID) override;

    void SetColor(int32_t BgColor, int32_t FgColor, int16_t mode) override;
    void Timer(int16_t ID, const QString& CLSID, int16_t nType) override;
    void NextVK(const QString& CLSID) override;
    void CloseVK() override;
    void HideVK() override;

    void frmObj_Navigate(int16_t& KeyCode);
    void frmObj_Pressed();
    void frmObj_ShowScanner();
    void frmObj_GoNextVK();

protected:
    explicit Scannable(const ScannableTraits& traits);

private:
    std::unique_ptr<ScannableState> m_state;
};

inline const QString kScannableHorClsid = QStringLiteral("{3AE064B0-E088-4E4C-9B64-8B9D4C5EAA88}");
inline const QString kScannableVerClsid = QStringLiteral("{277191CA-8CAB-4BF3-B395-5B02701FCE8A}");

class HALVENROW_EXPORT ScannableHor : public Scannable {
public:
    ScannableHor();
};

class HALVENROW_EXPORT ScannableVer : public Scannable {
public:
    ScannableVer();
};

} // namespace halvenrow
