#pragma once
// The twelve phenomena the player performs alone over the whole screen: 1 and
// 2 over a capture of the owner scene, 3, 5, 6, 7, 8, 9, 10, 15, 17 and 20 as
// clips of the art. Each is a small Performance; this registers them.
void registerFullScreenPerformances();

// Its parts, one file each.
void registerCapturePerformances();
void registerIncomingCall();
