/*
 * Maps each worker error code to a ready message box, or to nullopt when the code has none. The
 * caption groups the codes by step: device, version check or transfer. Only two of the version
 * messages use the device's text, which bracketed converts to UTF-16. The caller shows the box and
 * interprets the answer.
 */
#include "pcsetup/install_errors.h"

#include "pcsetup/installed_version.h"
#include "platform/core/codepage.h"
#include "platform/user/beep.h"

namespace olza::pcsetup {

namespace {

constexpr char16_t kConnectCaption[] = u"デバイス接続";
constexpr char16_t kVersionCaption[] = u"バージョンチェック";
constexpr char16_t kTransferCaption[] = u"データ転送";

// "[%s]" with the device's text: a desktop of this language reads single-byte text as code page 932.
std::u16string bracketed(std::string_view text) {
    // For example, "2.10" becomes "[2.10]"; an empty text leaves "[]".
    return u"[" + cp932_to_utf16(text) + u"]";
}

} // namespace

std::optional<ErrorBox> error_box(int code, std::string_view installed) {
    switch (code) {
    case kErrInit:
        return ErrorBox{u"モバイルデバイスの初期化に失敗しました。", kConnectCaption, MB_ICONERROR};
    case kErrConnect:
        return ErrorBox{u"モバイルデバイスの接続に失敗しました。", kConnectCaption, MB_ICONERROR};
    case kErrNoAnswer:
        return ErrorBox{u"モバイルデバイスと接続されていません。", kConnectCaption, MB_ICONERROR};
    case kErrNotQrv:
        return ErrorBox{u"接続しているモバイルデバイスがQRVではありません。", kConnectCaption, MB_ICONERROR};
    case kErrOs:
        return ErrorBox{u"接続しているQRVはサポート対象外OSのため\nインストールできません。", kConnectCaption,
                        MB_ICONERROR};
    case kErrNotInstalled:
        return ErrorBox{u"olzaがインストールされていません。", kVersionCaption, MB_ICONERROR};
    case kErrTooOld:
        // Names both the version found and the lowest one that can be updated; the user gets no
        // choice here.
        return ErrorBox{u"インストールされているバージョンは" + bracketed(installed) +
                            u"です。\n\nリビジョンアップを行うには、" + bracketed(kLowestUpdatable) +
                            u"以降が必要です。",
                        kVersionCaption, MB_ICONERROR};
    case kErrNewer:
        // The one box that asks: IDYES makes OnError return 1, and the install goes on over the
        // newer version.
        return ErrorBox{u"インストールされているバージョンは" + bracketed(installed) +
                            u"です。\n\nリビジョンアップを行いますか？",
                        kVersionCaption, MB_YESNO | MB_ICONQUESTION};
    case kErrCreate:
        return ErrorBox{u"データ転送に失敗しました。", kTransferCaption, MB_ICONERROR};
    case kErrWrite:
        return ErrorBox{u"データ転送中にエラーが発生しました。", kTransferCaption, MB_ICONERROR};
    case kErrInstallerStart:
        return ErrorBox{u"インストーラーを起動できませんでした。", kTransferCaption, MB_ICONERROR};
    default:
        return std::nullopt;
    }
}

} // namespace olza::pcsetup
