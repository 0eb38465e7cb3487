#pragma once

class DemoServer;

// The two paths a signed-in parent writes her settings through: the password change (a GET
// whose query carries both passwords, as the app sends it) and the feedback.
void addPasswordAndFeedbackPaths(DemoServer& server);
