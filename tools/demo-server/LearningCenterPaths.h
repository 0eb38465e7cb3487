#pragma once

class DemoServer;

// The learning park: "/parent/learning-center/index" (banners and products), the products'
// pages with their bridge links and script, their pictures drawn by the server, a page
// that fails and one that is missing, and the book mall's "/page/ToMall.aspx".
void addLearningCenterPaths(DemoServer& server);
