#pragma once

/// Opens the game's social pages through the Java side. The page id, page name and account name are
/// settings of the build (TESSERA_FB_PAGE_ID, TESSERA_FB_PAGE_NAME, TESSERA_INSTAGRAM_ACCOUNT). Main thread.
class SNSHelper {
public:
    SNSHelper() = delete;

    /// The Facebook page, through maple::openFbPage(kFacebookPageId, kFacebookPageName).
    static void openFacebookPage();
    /// The Instagram account, through maple::openInstagram(kInstagramAccount).
    static void openInstagram();

    /// 15 digits.
    static const char* const kFacebookPageId;
    static const char* const kFacebookPageName;
    static const char* const kInstagramAccount;
};
