#pragma once

#include "player/vexo_web_page.h"

class QWebEngineDownloadRequest;

// What a browser does with a download a page starts: offered to the user
// only right after they clicked or pressed a key in that page's view (one
// offer for each such act), under a cleaned name in the user's download
// folder; a download that fails is reported to the user and leaves nothing
// behind, nor does one the player's end cuts off.
void OfferDownload(QWebEngineDownloadRequest *download);
void SetDownloadSaveChooser(VexoWebPage::SaveChooser chooser);
