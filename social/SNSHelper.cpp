/*
 * Hands page settings fixed at compile time to the bridge, which opens the pages. The build stops
 * with an error if one of the three macros is undefined, so these constants always have a
 * definition.
 */
#include "social/SNSHelper.h"

#include "bridge/Maple.h"

#if !defined(TESSERA_FB_PAGE_ID) || !defined(TESSERA_FB_PAGE_NAME) || !defined(TESSERA_INSTAGRAM_ACCOUNT)
#error "the social page settings come from social/CMakeLists.txt"
#endif

const char* const SNSHelper::kFacebookPageId = TESSERA_FB_PAGE_ID;
const char* const SNSHelper::kFacebookPageName = TESSERA_FB_PAGE_NAME;
const char* const SNSHelper::kInstagramAccount = TESSERA_INSTAGRAM_ACCOUNT;

void SNSHelper::openFacebookPage() {
    maple::openFbPage(kFacebookPageId, kFacebookPageName);
}

void SNSHelper::openInstagram() {
    maple::openInstagram(kInstagramAccount);
}
