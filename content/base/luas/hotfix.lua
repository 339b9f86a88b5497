-- Run once at start-up, after the content update. Patches shipped with a content release go here.
return {}
