#pragma once

// Installs the picture browser's answer to a finished save: "保存成功!" as a tip, or an
// alert that sends the parent to the photo-album permission. Later calls change nothing.
void ql_saveImageTipLoad();
