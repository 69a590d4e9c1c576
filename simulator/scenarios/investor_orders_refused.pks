# Every book query is refused as asked for a client the session may not see (code 8), as for
# another investor's id in an investor's session.
set query.rc 8
end
