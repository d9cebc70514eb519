/*
 * Holds the captions, questions and error messages of the choosers' message boxes, so that the
 * screens share one wording.
 */
#pragma once
// The choosers' messages, as the surveyor sees them.

namespace olza::filepick::texts {

inline constexpr const char16_t* kError = u"エラー";
inline constexpr const char16_t* kCreateFolderFailed = u"ﾌｫﾙﾀﾞの作成に失敗しました。";
inline constexpr const char16_t* kDeleteFolderFailed = u"ﾌｫﾙﾀﾞの削除に失敗しました。";
inline constexpr const char16_t* kRenameError = u"ﾌｧｲﾙまたはﾌｫﾙﾀﾞ名の変更ｴﾗｰ";
inline constexpr const char16_t* kNameTaken =
    u"指定された名前は既に存在します。\n別の名前を指定してください。";
inline constexpr const char16_t* kDeleteFolderQuestion =
    u"ﾌｫﾙﾀﾞとﾌｫﾙﾀﾞ内のすべてのﾌｧｲﾙを\n削除してもよろしいですか？";
inline constexpr const char16_t* kDeleteFolderTitle = u"ﾌｫﾙﾀﾞの削除の確認";
// Ends in a line break, so any text put behind it starts on a new line.
inline constexpr const char16_t* kDeleteFileQuestion = u"ﾌｧｲﾙを削除してもよろしいですか？\n";
inline constexpr const char16_t* kDeleteFileTitle = u"ﾌｧｲﾙの削除の確認";
inline constexpr const char16_t* kEnterName = u"ﾌｧｲﾙ名を入力してください。";
// Shown both for a name that is_good_name() refuses and for one that CheckFileName() cannot create
// when saving.
inline constexpr const char16_t* kBadName = u"ﾌｧｲﾙ名が正しくありません。";
// Asked in save mode only, and only when the caller wanted the question.
inline constexpr const char16_t* kOverwriteQuestion =
    u"指示されたﾌｧｲﾙは既に存在します。\n上書きを行いますか？";
inline constexpr const char16_t* kOverwriteTitle = u"上書き確認";
inline constexpr const char16_t* kNotFound = u"指示されたﾌｧｲﾙが見つかりません。";

} // namespace olza::filepick::texts
