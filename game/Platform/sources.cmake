# Player account and the store platform (with its desktop stand-in).
list(APPEND GAME_SOURCES
  Platform/LocalProfile.cpp
  Platform/LocalTapSdk.cpp
  Platform/LogRedactor.cpp
  Platform/PlatformAccount.cpp
  Platform/PrivacyPolicy.cpp
  Platform/TapSdkAccount.cpp
  Platform/TapTapSettings.cpp
)
