#pragma once
// Installs the rewarded ads into the client: the login's fetch of the ad configuration and its
// hand-over to the ad service, and the desktop's placeholder ad for the networks' stand-ins.
void InstallAdsWiring();
