#pragma once

class DemoServer;

// The demo video's resource routes: "/resources/video/lesson.mp4" and its HLS form
// "/resources/video/hls/index.m3u8" with the segments beside it, made when the project
// builds. Byte ranges are answered 206, as players ask for them.
inline constexpr const char* kDemoVideoPath = "/resources/video/";
inline constexpr const char* kDemoVideoFile = "lesson.mp4";
inline constexpr const char* kDemoVideoPlaylist = "hls/index.m3u8";

void addVideoPaths(DemoServer& server);
