#pragma once
// Makes the ad controllers creatable from content.

namespace sl::game {

void RegisterAdsTypes();

}  // namespace sl::game
