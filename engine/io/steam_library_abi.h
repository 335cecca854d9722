/* The C entry points of the Steam binding library that SteamLibraryClient opens at run time.
   The binding is a small library of our own making over the Steam client; the game never
   links it, so an edition without it runs offline. Every entry point named here must exist.
   Texts handed back stay valid until the next call into the library. */
#ifndef GLOAMRIDE_STEAM_LIBRARY_ABI_H
#define GLOAMRIDE_STEAM_LIBRARY_ABI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* What an event reports; the fields of GloamrideSteamEvent each kind uses are listed. */
enum GloamrideSteamEventKind {
    GLOAMRIDE_STEAM_STATS_STORED = 1,       /* id2 game id, result */
    GLOAMRIDE_STEAM_LEADERBOARD_FOUND = 2,  /* text board name, id board handle, result found */
    GLOAMRIDE_STEAM_ENTRIES_DOWNLOADED = 3, /* id board, result ok, entries */
    GLOAMRIDE_STEAM_SCORE_UPLOADED = 4,     /* id board, result ok, score, changed, rank */
    GLOAMRIDE_STEAM_PERSONA_CHANGED = 5,    /* id user, result flags */
    GLOAMRIDE_STEAM_WEB_API_TICKET = 6,     /* id ticket handle, result (1 = ok), bytes, size */
    GLOAMRIDE_STEAM_MICROTXN_AUTH = 7       /* id2 app id, id order id, result authorized */
};

typedef struct GloamrideSteamEntry {
    uint64_t steam_id;
    int32_t global_rank;
    int32_t score;
    const char* name;
} GloamrideSteamEntry;

typedef struct GloamrideSteamEvent {
    int kind;
    uint64_t id;
    uint64_t id2;
    int result;
    int32_t score;
    int changed;
    int rank;
    const uint8_t* bytes;
    uint32_t size;
    const char* text;
    const GloamrideSteamEntry* entries;
    uint32_t entry_count;
} GloamrideSteamEvent;

typedef void (*GloamrideSteamSink)(void* context, const GloamrideSteamEvent* event);

/* 0 = started; otherwise the reason is written to error (always terminated). */
int gloamride_steam_init(uint32_t app_id, char* error, size_t error_size);
void gloamride_steam_shutdown(void);
/* Hands every pending event to sink, on the caller's thread. */
void gloamride_steam_run_callbacks(GloamrideSteamSink sink, void* context);
int gloamride_steam_logged_on(void);
uint64_t gloamride_steam_account_id(void);
const char* gloamride_steam_account_name(void);
/* 1 with *unix_sec set when Steam knows its server time. */
int gloamride_steam_server_time(int64_t* unix_sec);
int gloamride_steam_overlay_enabled(void);
int gloamride_steam_open_overlay_web_page(const char* url);
int gloamride_steam_open_overlay_user(uint64_t user);
/* 1 when Steam can answer for the id; *achieved then says whether it is unlocked. */
int gloamride_steam_achievement(const char* id, int* achieved);
int gloamride_steam_set_achievement(const char* id);
int gloamride_steam_clear_achievement(const char* id);
int gloamride_steam_store_stats(void);
int gloamride_steam_find_leaderboard(const char* name, int create, int descending);
/* range: 0 global, 1 around the user, 2 friends. */
int gloamride_steam_download_entries(uint64_t board, int range, int start, int end);
int gloamride_steam_download_entries_for_users(uint64_t board, const uint64_t* users, uint32_t count);
int gloamride_steam_upload_score(uint64_t board, int32_t score, int keep_best);
const char* gloamride_steam_persona_name(uint64_t user);
int gloamride_steam_request_user_information(uint64_t user);
/* 0 on failure; the ticket arrives as a GLOAMRIDE_STEAM_WEB_API_TICKET event. */
uint32_t gloamride_steam_request_web_api_ticket(const char* identity);
void gloamride_steam_cancel_auth_ticket(uint32_t ticket);

#ifdef __cplusplus
}
#endif

#endif
